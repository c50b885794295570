#pragma once

#include "Linux/QtImage.h"
#include "Ports/ImageCodec.h"

namespace vanto {

// Decoding with Qt's image readers.
class ImageCodecQt final : public ImageCodec {
public:
    ImagePtr downsample(const std::string& bytes, int maxPixels) override;
    std::optional<Color> averageColor(const Image& image) override;
};

} // namespace vanto
