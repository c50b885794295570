#pragma once

#include "Platform/ImageCodec.h"

namespace vanto {

// No image decoders: no data converts.
class ImageCodecUnavailable final : public ImageCodec {
public:
    bool available() const override { return false; }
    std::optional<Bytes> png(const Bytes&) const override { return std::nullopt; }
};

} // namespace vanto
