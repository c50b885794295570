#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Published.h"
#include "Ports/MainQueue.h"
#include "Ports/SingleInstance.h"

namespace vanto {

class AppModel;
class MenuTracker;
class NotchManager;
class Prefs;
class SignalPipe;

// The application's life: keeps it to one running copy, answers the termination signals, starts
// everything once in a fixed order, and ends what holds system state when it quits.
// Main thread only.
class AppDelegate {
public:
    // What the start calls into, filled by the composition root as each part exists. An unset
    // entry is a part this build does not have; its step is skipped.
    struct Hooks {
        // Makes the settings store, Prefs, AppModel and the notch surface and attaches them (the
        // start needs them); only a copy that passed the single-instance check does, so a later
        // copy touches no setting.
        std::function<void()> createModel;
        std::function<void()> startUpdater;
        std::function<void()> startNotch;
        std::function<void(bool shown)> setStatusItem;
        std::function<void(bool on)> setHotKey;
        // The tray item's paused look (dimmed while paused).
        std::function<void(bool dimmed)> dimStatusItem;
        // A menu or popover opened (menuDepth + 1) or closed (menuDepth - 1, never below 0).
        std::function<void()> menuBegan;
        std::function<void()> menuEnded;
        std::function<void(const std::string& url)> handleURL;
        std::function<void()> showWelcome;
        std::function<void()> showSettings; // on the page it shows
        // On the page of that name; a name no page has keeps the page it shows.
        std::function<void(const std::optional<std::string>& page)> showSettingsPage;
    };

    // What the running copy is made of. The delegate is made before them, since it decides first
    // whether this copy runs on at all; createModel makes them and attaches them, once.
    struct Parts {
        AppModel& app;
        Prefs& prefs;
        NotchManager& notch;
    };

    AppDelegate(MainQueue& queue, SingleInstance& instance, std::vector<std::string> args);
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    Hooks hooks;
    void attach(const Parts& parts);

    // The launch sequence. Returns nothing when this copy runs on, or the exit status when another
    // copy runs: 0 once this copy's request was handed to it, 1 when it could not be reached. Such a
    // copy has started nothing.
    std::optional<int> applicationDidFinishLaunching();
    // The one-time start, on the attached parts; later calls do nothing.
    void startTessaryl();
    // The quit steps, only in a copy that has started.
    void applicationWillTerminate();
    // Opening the application again: the settings window on its current page.
    void applicationShouldHandleReopen();
    // Pauses or resumes the notch: pausing closes every panel; both ways the current moment ends
    // and the tray item takes the new look. For the tray menu and the open panel's gear menu.
    void togglePause();

    bool started() const { return m_started; }

    // How the process ends after a termination signal; tests replace it.
    std::function<void(int status)> exitProcess;

private:
    void handleSignals();
    void onTerminationSignal();
    void handleMessage(const std::string& message);
    // The attached parts; using them before they are attached is a fault of the caller and stops
    // the program, naming the step.
    const Parts& parts(const char* step) const;

    MainQueue& m_queue;
    SingleInstance& m_instance;
    std::vector<std::string> m_args;
    std::optional<Parts> m_parts;
    bool m_started = false;
    SubscriptionBag m_cancellables;
    std::unique_ptr<SignalPipe> m_signals;
    std::unique_ptr<MenuTracker> m_menus;
    QObject m_context;
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

} // namespace vanto
