#pragma once

#include "Ports/Applications.h"

namespace vanto {

// Applications found through their desktop entries; started with `gio launch`, never a shell.
class ApplicationsDesktop final : public Applications {
public:
    ImagePtr icon(const std::string& appID) override;
    bool open(const std::string& appID) override;
    // The desktop entry of an id, or an empty text. Ids that are not plain names find nothing.
    static std::string desktopFile(const std::string& appID);
};

} // namespace vanto
