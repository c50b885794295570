#pragma once

#include "Ports/FileIcons.h"

namespace vanto {

// Where a machine has no icon theme: no file has an icon.
class FileIconsUnavailable final : public FileIcons {
public:
    bool available() const override { return false; }
    void request(const std::string&, int, std::function<void(ImagePtr)> done) override { done(nullptr); }
};

} // namespace vanto
