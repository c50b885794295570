#pragma once

#include <memory>
#include <optional>

namespace vanto {

// A decoded bitmap the model can hold and hand to views; the views' backend knows the real type.
class Image {
public:
    virtual ~Image() = default;
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
    // Points: half the pixels, in whole numbers, as images are decoded for scale 2.
    double pointWidth() const { return pixelWidth() / 2; }
    double pointHeight() const { return pixelHeight() / 2; }

    // The decoded pixels, for views that draw the image themselves: 32-bit premultiplied ARGB words
    // in native byte order, row after row. Valid as long as the image; none where the backend keeps
    // its pixels elsewhere.
    struct Pixels {
        const unsigned char* data = nullptr;
        int width = 0;
        int height = 0;
        int bytesPerLine = 0;
    };
    virtual std::optional<Pixels> pixels() const { return std::nullopt; }
};
using ImagePtr = std::shared_ptr<const Image>;

} // namespace vanto
