#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Core/Published.h"
#include "Model/Services/BatteryState.h"
#include "Model/Shell/Live.h"
#include "Ports/MainQueue.h"

namespace vanto {

// Declared only, so that a file using the hub compiles the services it uses and no others.
class AIUsageService;
class BatteryMonitor;
class BrightnessMonitor;
struct CalendarEvent;
class CalendarService;
class KeepAwake;
class KeepAwakePrefs;
class MediaController;
class MirrorModel;
struct Moment;
struct OutputDevice;
class Prefs;
class RemindersService;
class ShelfModel;
struct TaskItem;
class TimerModel;
struct Track;
class VolumeMonitor;

// The hub: owns the services, turns their events into the one moment shown at the closed notch,
// and merges their state into the one live activity beside it. Main thread only.
class AppModel {
public:
    // The platform facilities the services are made with (Model/Shell/AppModelPorts.h).
    struct Ports;

    // Builds every service on the ports; a port left unset is a fault of the caller and stops the
    // program at once, naming it.
    AppModel(MainQueue& queue, Prefs& prefs, const Ports& ports);
    ~AppModel();
    AppModel(const AppModel&) = delete;
    AppModel& operator=(const AppModel&) = delete;

    // ---- Services, in creation order; every one exists for the life of the hub. ----
    std::unique_ptr<MediaController> media;
    std::unique_ptr<BatteryMonitor> battery;
    std::unique_ptr<VolumeMonitor> volume;
    std::unique_ptr<BrightnessMonitor> brightness;
    std::unique_ptr<CalendarService> calendar;
    std::unique_ptr<ShelfModel> shelf;
    std::unique_ptr<TimerModel> timer;
    std::unique_ptr<MirrorModel> mirror;
    std::unique_ptr<RemindersService> reminders;
    std::unique_ptr<KeepAwake> awake;
    std::unique_ptr<AIUsageService> ai;

    // ---- Published state. ----
private:
    // The moment is held out of line like the services, so that a file using the hub compiles the
    // moment, and the events and tasks one carries, only where it reads it (Model/Shell/Moment.h).
    std::unique_ptr<Published<std::optional<Moment>>> m_moment;

public:
    Published<std::optional<Moment>>& moment;
    Published<Live> live{Live::none};
    // Written by the notch manager after each reconciliation: some display shows a notch panel.
    Published<bool> hasAnyNotchVisible{false};
    // The pending expiry of the current moment.
    WorkItem momentWork;

    // ---- What the notch manager tells the model. Unset means not paused, pointer elsewhere. ----
    std::function<bool()> isPaused;
    std::function<bool()> isPointerOverNotch;
    // Closes every notch panel, so keep-awake's consent alert and the administrator prompt come first.
    std::function<void()> closeAllPanels;

    // ---- The media-key tap, set by the composition root where the tap exists. ----
    struct KeyTap {
        std::function<bool()> isActive;  // the tap is installed
        std::function<bool()> isTrusted; // the process may take the keys
        std::function<void()> enable;
        std::function<void()> disable;
    };
    KeyTap keyTap;

    // Installs the service callbacks, starts the services and makes the settings subscriptions.
    // Runs once; the snapshot renderer never calls it.
    void start();
    bool isStarted() const { return m_started; }

    // Shows the moment for its display time, replacing any current one. Dropped while the notch is
    // paused or no display shows a notch. When the time is up while the pointer is over the notch,
    // a banner starts over with a full display time; a volume or brightness level always ends.
    void show(const Moment& m);
    // Ends the current moment now, so its expiry cannot clear a later one.
    void dismissMoment();
    // Recomputes the live activity from the services and the settings; publishes only a change.
    void updateLive();
    // Switches the media-key tap on for the mode `replace` (with the process trusted), off otherwise.
    void applyHUDMode();

    // ---- Service events turned into moments, each under its setting. ----
    void handlePlugChange(const BatteryState& state);
    void handleLowBattery(const BatteryState& state);
    void handleVolumeChange(double level, bool muted);
    void handleOutputChange(const OutputDevice& device);
    void handleBrightnessChange(double level);
    void handleMeetingSoon(const CalendarEvent& event);
    void handleTimerFinish();
    void handleTaskDue(const TaskItem& task);
    void handleTrackChange(const Track& track);
    // Keep-awake turned off: its last error, or the plain message when it ended normally.
    void handleAwakeEnded(const std::optional<std::string>& lastError);

    // What the live activity is computed from.
    struct LiveInputs {
        bool timerActive = false;
        bool mediaPlaying = false;
        bool trackKnown = false;
        bool awakeOn = false;
        BatteryState battery;
    };
    // The first rule that holds: timer, media, keep-awake, charging, none.
    static Live liveActivity(const LiveInputs& in, const Prefs& prefs);

private:
    void installCallbacks();
    void startServices();
    void subscribeLiveInputs();
    void subscribeSettings();
    LiveInputs liveInputs() const;
    // Runs fn on the next turn of the main queue while the model still exists.
    void nextTurn(std::function<void()> fn);
    void expire(const Moment& m);

    bool homeRowHasTasks() const;

    MainQueue& m_queue;
    Prefs& m_prefs;
    std::unique_ptr<KeepAwakePrefs> m_awakePrefs;
    // The last isOn value keep-awake published, so repeated equal values raise nothing.
    bool m_awakeWasOn = false;
    bool m_started = false;
    SubscriptionBag m_cancellables;
    // Work scheduled on the queue holds this weakly, so it does nothing once the model is gone.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

} // namespace vanto
