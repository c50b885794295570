#pragma once

#include <string>

namespace vanto {

// Opens links in the application the desktop chooses, and tells whether any application claims a
// link's scheme (so a native meeting link is only tried where a client is installed).
// Failure: open() returns false when nothing could be started; no error reaches the user.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool available() const = 0;
    virtual bool hasApplicationFor(const std::string& url) = 0;
    virtual bool open(const std::string& url) = 0;
};

} // namespace vanto
