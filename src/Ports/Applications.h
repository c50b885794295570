#pragma once

#include <string>

#include "Ports/Image.h"

namespace vanto {

// Installed applications, named by their desktop-entry id ("spotify", "org.gnome.Music").
// Failure: an unknown id gives no icon and opens nothing.
class Applications {
public:
    virtual ~Applications() = default;
    virtual ImagePtr icon(const std::string& appID) = 0;
    // Starts (or raises) the application without waiting. False when none has that id.
    virtual bool open(const std::string& appID) = 0;
};

} // namespace vanto
