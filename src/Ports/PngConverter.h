#pragma once

#include <optional>

#include "Core/Bytes.h"

namespace vanto {

// Turns encoded image data (PNG, TIFF, JPEG, ...) into PNG data without metadata. Safe from any
// thread. Unavailable when there are no image decoders: every conversion then gives nothing,
// as does data that is no image it can read.
class PngConverter {
public:
    virtual ~PngConverter() = default;

    virtual bool available() const = 0;
    virtual std::optional<Bytes> png(const Bytes& encoded) const = 0;
};

} // namespace vanto
