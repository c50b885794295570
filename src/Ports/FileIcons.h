#pragma once

#include <functional>
#include <string>

#include "Ports/Image.h"

namespace vanto {

// The desktop's icon for a file by its type (a folder, a PDF, an image ...), also for a path where
// nothing exists any more (then by its name). Work happens off the main thread: finding the icon
// reads the theme's folders and decodes a picture. Failure: a null image.
class FileIcons {
public:
    virtual ~FileIcons() = default;
    virtual bool available() const = 0;
    // The icon no larger than `pixels` on either side. `done` runs exactly once, on any thread,
    // possibly before this returns.
    virtual void request(const std::string& path, int pixels, std::function<void(ImagePtr)> done) = 0;
};

} // namespace vanto
