#pragma once

#include <optional>
#include <string>

#include "Ports/Image.h"

namespace vanto {

struct Color;

// Image decoding. Failure: bytes that are no image give nothing.
class ImageCodec {
public:
    virtual ~ImageCodec() = default;
    // Decodes the bytes (the file's orientation applied) and scales them down so the longer side
    // has at most `maxPixels` pixels.
    virtual ImagePtr downsample(const std::string& bytes, int maxPixels) = 0;
    // The average colour of the whole image (transparent parts count as black), alpha 1.
    virtual std::optional<Color> averageColor(const Image& image) = 0;
};

} // namespace vanto
