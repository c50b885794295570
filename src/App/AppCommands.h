#pragma once

#include <memory>

#include "Core/Published.h"
#include "Model/Shell/StatusMenu.h"

namespace vanto {

class AppDelegate;
class AppModel;
class AppUpdater;
class HotKeys;
class MainQueue;
class NotchContext;
class NotchManager;
class Prefs;
class StatusItem;
class UrlHandler;

// The ways to drive the notch from outside its own surface: the tray item with its menu, the
// global hot key and the URL commands, tied to the delegate's start and to the services of the
// hub. Made by the composition root once the hub and the notch manager exist.
class AppCommands {
public:
    struct Parts {
        MainQueue& queue;
        AppDelegate& delegate;
        AppUpdater& updater;
        AppModel& app;
        Prefs& prefs;
        NotchManager& notch;
    };
    AppCommands(const Parts& parts, std::unique_ptr<HotKeys> hotKeys);
    ~AppCommands();
    AppCommands(const AppCommands&) = delete;
    AppCommands& operator=(const AppCommands&) = delete;

    // Fills the delegate's hooks for the tray item, the hot key and the URL commands, and the open
    // panel's pause action; before the start.
    void install(NotchContext& context);

    StatusItem& statusItem();
    UrlHandler& urls();
    HotKeys& hotKeys();

    // What the tray menu shows now.
    StatusMenu::State menuState() const;
    // A tray menu item was chosen.
    void perform(StatusMenu::Action action, int tag);

private:
    void setHotKey(bool on);
    void followMenuInputs();
    void bindUrlTargets();

    AppDelegate& m_delegate;
    AppUpdater& m_updater;
    AppModel& m_app;
    Prefs& m_prefs;
    NotchManager& m_notch;
    std::unique_ptr<HotKeys> m_hotKeys;
    std::unique_ptr<StatusItem> m_statusItem;
    std::unique_ptr<UrlHandler> m_urls;
    SubscriptionBag m_menuInputs;
};

} // namespace vanto
