#pragma once

#include <string>

#include "Ports/Image.h"

namespace vanto {

// The desktop's icon for a file by its type (a folder, a PDF, an image ...), also for a path where
// nothing exists any more (then by its name). Main thread. Failure: a null image.
class FileIcons {
public:
    virtual ~FileIcons() = default;
    virtual bool available() const = 0;
    virtual ImagePtr icon(const std::string& path, int pixels) = 0;
};

} // namespace vanto
