#pragma once

#include <functional>
#include <string>

#include "Ports/Image.h"

namespace vanto {

// Small pictures of files for the shelf: an image file scaled down, or the desktop's cached
// thumbnail of any other file. Work happens off the main thread. Failure: no picture (a null
// image), for a file that has none, cannot be read or is too large to decode safely.
class Thumbnailer {
public:
    virtual ~Thumbnailer() = default;
    virtual bool available() const = 0;
    // Pixels per point of the pictures asked for: the main screen's, 2 without one.
    virtual double backingScale() const = 0;
    // A picture of the file at `path` no larger than `pixels` on either side. `done` runs exactly
    // once, on any thread, possibly before this returns.
    virtual void request(const std::string& path, int pixels, std::function<void(ImagePtr)> done) = 0;
};

} // namespace vanto
