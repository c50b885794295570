#pragma once

#include <optional>
#include <string>

#include "Core/Published.h"

namespace vanto {

// Software updates. No update framework exists for this build, so there is no feed: the updater
// stays disabled, the tray menu shows no update item and checking only brings the app forward.
class AppUpdater {
public:
    Published<bool> isEnabled{false};
    Published<bool> canCheck{false};
    Published<std::optional<std::string>> availableVersion;

    // The running version: the build's version, "Development" when it has none.
    static std::string currentVersion();

    void start() {} // without a feed entry the updater stays disabled
    // `activate` brings the application to the front.
    void checkForUpdates(const std::function<void()>& activate) {
        if (activate) activate();
    }
};

} // namespace vanto
