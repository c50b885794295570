#pragma once

#include "Ports/PngConverter.h"

namespace vanto {

// No image decoders: no data converts.
class PngConverterUnavailable final : public PngConverter {
public:
    bool available() const override { return false; }
    std::optional<Bytes> png(const Bytes&) const override { return std::nullopt; }
};

} // namespace vanto
