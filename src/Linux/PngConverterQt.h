#pragma once

#include "Ports/PngConverter.h"

namespace vanto {

// PNG conversion with QImage and Qt's image plugins (TIFF comes from the image-formats plugins).
class PngConverterQt final : public PngConverter {
public:
    bool available() const override;
    std::optional<Bytes> png(const Bytes& encoded) const override;
};

} // namespace vanto
