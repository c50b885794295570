#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vanto {

// The tray menu's items, built anew from the current state every time it opens.
namespace StatusMenu {

enum class Action {
    none,
    openNotch,
    openShelf,
    togglePause,
    openSettings,
    checkForUpdates,
    quit,
    awakeOff,
    awakeFor
};

struct Item {
    std::string title; // empty for a separator
    Action action = Action::none;
    std::string key; // a plain key used with Ctrl, or empty
    bool visible = true;
    bool enabled = true;
    int tag = 0; // the keep-awake minutes of awakeFor (0: until turned off)
    std::vector<Item> submenu;
    bool isSeparator() const { return title.empty(); }
    friend bool operator==(const Item&, const Item&) = default;
};

struct State {
    bool shelfEnabled = true;
    bool awakeOn = false;
    bool paused = false;
    bool hasAnyNotchVisible = true;
    bool updaterEnabled = false;
    std::optional<std::string> availableVersion;
};

std::vector<Item> build(const State& s);

} // namespace StatusMenu

} // namespace vanto
