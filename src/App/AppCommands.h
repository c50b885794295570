#pragma once

#include <memory>

#include "Core/Published.h"
#include "Model/Shell/StatusMenu.h"

namespace vanto {

class AppDelegate;
class AppUpdater;
class HotKeys;
class MainQueue;
class StatusItem;
class UrlHandler;

// The ways to drive the notch from outside its own surface: the tray item with its menu, the
// global hot key and the URL commands, tied to the delegate's start and to the services of the
// shared hub as they exist. Made by the composition root after the application object.
class AppCommands {
public:
    AppCommands(MainQueue& queue, AppDelegate& delegate, AppUpdater& updater,
                std::unique_ptr<HotKeys> hotKeys);
    ~AppCommands();
    AppCommands(const AppCommands&) = delete;
    AppCommands& operator=(const AppCommands&) = delete;

    // Fills the delegate's hooks for the tray item, the hot key, the URL commands and the menu
    // count; before the launch.
    void install();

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
    std::unique_ptr<HotKeys> m_hotKeys;
    std::unique_ptr<StatusItem> m_statusItem;
    std::unique_ptr<UrlHandler> m_urls;
    SubscriptionBag m_menuInputs;
};

} // namespace vanto
