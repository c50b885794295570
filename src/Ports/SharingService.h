#pragma once

#include <vector>

#include "Ports/Pasteboard.h"

namespace vanto {

// Sending things to other people or devices (sending to nearby devices, a share sheet).
// Unavailable where the desktop has no such service; canPerform() says whether it takes these.
class SharingService {
public:
    virtual ~SharingService() = default;
    virtual bool available() const = 0;
    virtual bool canPerform(const std::vector<PasteboardObject>& objects) const = 0;
    virtual void perform(const std::vector<PasteboardObject>& objects) = 0;
};

} // namespace vanto
