#pragma once

#include <functional>
#include <memory>

#include "App/AppDelegate.h"
#include "App/WindowActivationX11.h"
#include "Linux/LoginItemAutostart.h"

namespace vanto {

class AppModel;
class AppUpdater;
class NotchContext;
class Prefs;
class SettingsWindow;
class UrlOpener;
class WelcomeWindow;

// The settings and welcome windows of the running copy, with the login item and the window
// activation they use, and every way in: reopening, the tray menu, the URL command, the gear and
// card menus, the home row's empty state and the start's welcome.
class SettingsWindows {
public:
    struct Panels {
        std::function<void()> closeAll;
        std::function<void()> toggleHome;
    };
    SettingsWindows(Prefs& prefs, AppModel& app, AppUpdater& updater, UrlOpener* links, Panels panels);
    ~SettingsWindows();
    SettingsWindows(const SettingsWindows&) = delete;
    SettingsWindows& operator=(const SettingsWindows&) = delete;

    // Fills the delegate's hooks and the notch views' action.
    void install(AppDelegate::Hooks& hooks, NotchContext& context);

    SettingsWindow& settings() { return *m_settings; }
    WelcomeWindow& welcome() { return *m_welcome; }

private:
    LoginItemAutostart m_login;
    WindowActivationX11 m_activation;
    std::unique_ptr<SettingsWindow> m_settings;
    std::unique_ptr<WelcomeWindow> m_welcome;
};

} // namespace vanto
