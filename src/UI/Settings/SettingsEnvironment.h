#pragma once

#include <functional>
#include <optional>

#include "UI/Settings/SettingsPage.h"

namespace vanto {

class AppModel;
class AppUpdater;
class LoginItem;
class Prefs;
class UrlOpener;
class WindowActivation;

// What the settings and welcome windows work with: the settings, the hub and its services, and
// the few desktop facilities they reach, filled by the composition root. An unset facility is one
// this desktop does not have; what depends on it stays inert.
struct SettingsEnvironment {
    Prefs& prefs;
    AppModel& app;
    AppUpdater& updater;
    LoginItem* loginItem = nullptr;
    UrlOpener* links = nullptr;
    WindowActivation* activation = nullptr;
    // Closes every notch panel; toggles the primary one on Home.
    std::function<void()> closeAllPanels;
    std::function<void()> toggleHome;
    std::function<void()> showWelcome;
    std::function<void(std::optional<SettingsPage>)> showSettings;
};

} // namespace vanto
