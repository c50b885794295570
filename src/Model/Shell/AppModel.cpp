/*
 * Wires the services in stages: the constructor builds them from the ports, start() connects and
 * starts them, and after that the main queue drives everything. An event goes from a service
 * callback to a handle function, which applies its setting where it has one and passes a Moment to
 * show(); that publishes it and schedules expire(). State takes another path: a changed value or
 * setting queues updateLive() through nextTurn(), which reads all inputs afresh. Both paths rely
 * on m_lifetime, the token that queued work tests before it touches the model.
 */
#include "Model/Shell/AppModel.h"

#include <algorithm>
#include <cstdlib>

#include "Core/Log.h"
#include "Model/Services/AIUsageService.h"
#include "Model/Services/BatteryMonitor.h"
#include "Model/Services/BrightnessMonitor.h"
#include "Model/Services/CalendarService.h"
#include "Model/Services/KeepAwake.h"
#include "Model/Services/MediaController.h"
#include "Model/Services/MirrorModel.h"
#include "Model/Services/RemindersService.h"
#include "Model/Services/ShelfModel.h"
#include "Model/Services/TimerModel.h"
#include "Model/Services/VolumeMonitor.h"
#include "Model/Shell/AppModelPorts.h"
#include "Model/Shell/Moment.h"
#include "Model/Shell/Prefs.h"

namespace vanto {

namespace {
constexpr const char* kAwakeEndedDefault = "Your computer can sleep again";
} // namespace

namespace {
// Turns a port pointer into a reference, so the constructor needs no further checks. A null one
// ends the process here, with its name in the log, rather than at some later first use.
template <class Port> Port& need(Port* port, const char* name) {
    if (!port) {
        Log::error(std::string("the hub was built without its port ").append(name));
        std::abort();
    }
    return *port;
}

// Takes the queue and settings as arguments because it runs while the shelf member is being
// initialised, before m_queue and m_prefs are bound.
ShelfModel::Ports shelfPorts(MainQueue& queue, Prefs& prefs, const AppModel::Ports& ports,
                             std::function<void()> closeAllPanels) {
    // The ports are const, so the desktop is copied before the hub's own panel closing replaces
    // whatever the caller put there.
    ShelfModel::Desktop desktop = ports.shelfDesktop;
    desktop.closeAllPanels = std::move(closeAllPanels);
    ShelfModel::Ports shelf{queue,
                            need(ports.pasteboard, "pasteboard"),
                            need(ports.beep, "beep"),
                            need(ports.pngConverter, "pngConverter"),
                            [&prefs] { return prefs.shelfExpiryDays(); },
                            ShelfStorage::defaultURL(),
                            std::move(desktop)};
    if (ports.shelfFile) shelf.fileURL = *ports.shelfFile;
    return shelf;
}
} // namespace

AppModel::AppModel(MainQueue& queue, Prefs& prefs, const Ports& ports)
    : shelf(std::make_unique<ShelfModel>(shelfPorts(queue, prefs, ports,
                                                    [this] {
                                                        // Looked up at each call, since closeAllPanels is a
                                                        // public member that can be set only after
                                                        // construction; while it is unset, nothing is
                                                        // closed.
                                                        if (closeAllPanels) closeAllPanels();
                                                    }))),
      m_moment(std::make_unique<Published<std::optional<Moment>>>()), moment(*m_moment), m_queue(queue),
      m_prefs(prefs) {
    media = std::make_unique<MediaController>(
        MediaController::Ports{queue, need(ports.processes, "processes"),
                               need(ports.applications, "applications"), need(ports.images, "images"),
                               need(ports.players, "players"), &need(ports.sleep, "sleep"), ports.adapter});
    PowerSources& power = need(ports.power, "power");
    battery = std::make_unique<BatteryMonitor>(power);
    volume = std::make_unique<VolumeMonitor>(need(ports.audio, "audio"), queue);
    brightness = std::make_unique<BrightnessMonitor>(need(ports.backlight, "backlight"),
                                                     need(ports.keys, "keys"), queue);
    calendar = std::make_unique<CalendarService>(
        queue, need(ports.calendarStore, "calendarStore"),
        CalendarService::Settings{
            [&prefs] { return prefs.calendarEnabled(); }, [&prefs] { return prefs.hiddenCalendars(); },
            [&prefs] { return prefs.calendarDays(); }, [&prefs] { return prefs.meetingHeadsUp(); }});
    timer = std::make_unique<TimerModel>(queue, &need(ports.sound, "sound"),
                                         [&prefs] { return prefs.timerSound(); });
    mirror = std::make_unique<MirrorModel>(need(ports.camera, "camera"), queue);
    reminders = std::make_unique<RemindersService>(
        queue, need(ports.remindersStore, "remindersStore"),
        RemindersService::Settings{[&prefs] { return prefs.hiddenTaskLists(); },
                                   [&prefs] {
                                       // The settings' scope is translated into the service's own
                                       // type: anything but all becomes today.
                                       return prefs.taskScope() == TaskScope::all
                                                  ? RemindersService::Scope::all
                                                  : RemindersService::Scope::today;
                                   },
                                   [&prefs] { return prefs.taskAddList(); },
                                   [&prefs] { return prefs.taskAlerts(); }});
    m_awakePrefs = std::make_unique<KeepAwakePrefs>(prefs);
    awake = std::make_unique<KeepAwake>(KeepAwake::Ports{
        queue, *m_awakePrefs, need(ports.powerAssertions, "powerAssertions"),
        need(ports.commands, "commands"), need(ports.consentAlert, "consentAlert"), power, [this] {
            if (closeAllPanels) closeAllPanels();
        }});
    ai = std::make_unique<AIUsageService>(queue, prefs, need(ports.credentials, "credentials"),
                                          need(ports.http, "http"));
}

// Drops the pending expiry. Members then go in reverse order of declaration, so m_lifetime dies
// before the services, and a callback made during a service's teardown finds the token gone.
AppModel::~AppModel() {
    momentWork.cancel();
}

void AppModel::nextTurn(std::function<void()> fn) {
    std::weak_ptr<int> alive = m_lifetime;
    // The token is tested right before the call, which is why fn may capture the model as a plain
    // pointer.
    m_queue.async([alive, fn = std::move(fn)] {
        if (alive.lock()) fn();
    });
}

// ---- Moments ----

void AppModel::show(const Moment& m) {
    // Both tests come before the cancel, so a dropped moment leaves the current one and its expiry
    // as they were.
    if (isPaused && isPaused()) return;
    if (!hasAnyNotchVisible()) return;
    // Without this the old expiry would clear the new moment early: a volume level shown at 0 s
    // would, at 1.6 s, end a meeting shown at 1 s that should last until 9 s.
    momentWork.cancel();
    moment = m;
    std::weak_ptr<int> alive = m_lifetime;
    // The work carries its own copy of m, because expire() needs its kind and may show it again
    // after the caller's object is gone.
    momentWork = m_queue.after(Seconds(m.displayTime()), [this, alive, m] {
        if (alive.lock()) expire(m);
    });
}

// Runs when the display time is up. A 3 s power banner under the pointer goes back through show()
// and, if accepted, is tested again 3 s later; a level skips the pointer test.
void AppModel::expire(const Moment& m) {
    if (!m.isLevel() && isPointerOverNotch && isPointerOverNotch()) {
        show(m);
        return;
    }
    moment = std::nullopt;
}

void AppModel::dismissMoment() {
    momentWork.cancel();
    moment = std::nullopt;
}

void AppModel::handlePlugChange(const BatteryState& state) {
    if (m_prefs.batteryCharging()) show(Moment(Moment::Power{state}));
}

void AppModel::handleLowBattery(const BatteryState& state) {
    if (m_prefs.batteryLowAlert()) show(Moment(Moment::LowBattery{state}));
}

// Granting access changes no setting, so the hudMode subscription stays silent then; in mode
// replace, a trusted but inactive tap is switched on here instead. The level is shown whether or
// not that happened.
void AppModel::handleVolumeChange(double level, bool muted) {
    if (m_prefs.hudMode() == HUDMode::off) return;
    // The tap comes on at the first volume change after the user grants the access.
    if (m_prefs.hudMode() == HUDMode::replace && keyTap.isActive && !keyTap.isActive() && keyTap.isTrusted &&
        keyTap.isTrusted())
        applyHUDMode();
    show(Moment(Moment::Volume{level, muted}));
}

// Built-in outputs and those of kind other raise no banner, so falling back from headphones to the
// built-in speakers stays silent.
void AppModel::handleOutputChange(const OutputDevice& device) {
    if (!m_prefs.devicesAlert()) return;
    if (device.kind == OutputDevice::Kind::builtIn || device.kind == OutputDevice::Kind::other) return;
    show(Moment(Moment::Output{device}));
}

void AppModel::handleBrightnessChange(double level) {
    if (m_prefs.hudMode() != HUDMode::off) show(Moment(Moment::Brightness{level}));
}

// The calendar and reminders services check their own settings before they call.
void AppModel::handleMeetingSoon(const CalendarEvent& event) {
    show(Moment(Moment::Meeting{event}));
}
void AppModel::handleTimerFinish() {
    show(Moment(Moment::TimerDone{}));
}
void AppModel::handleTaskDue(const TaskItem& task) {
    show(Moment(Moment::Task{task}));
}

void AppModel::handleTrackChange(const Track& track) {
    if (m_prefs.mediaPopOnTrackChange()) show(Moment(Moment::TrackChange{track.title, track.artist}));
}

void AppModel::handleAwakeEnded(const std::optional<std::string>& lastError) {
    show(Moment(Moment::AwakeEnded{lastError ? *lastError : std::string(kAwakeEndedDefault)}));
}

// ---- Live activity ----

Live AppModel::liveActivity(const LiveInputs& in, const Prefs& prefs) {
    // The timer depends on no setting. Elsewhere a setting that is off lets the next rule through:
    // with a known track playing, mediaBesideNotch off, and keep-awake and awakeBeside on, the
    // result is awake.
    if (in.timerActive) return Live::timer;
    if (in.mediaPlaying && prefs.mediaBesideNotch() && in.trackKnown) return Live::media;
    if (in.awakeOn && prefs.awakeBeside()) return Live::awake;
    if (prefs.batteryPercentBeside() && in.battery.hasBattery && in.battery.pluggedIn &&
        !in.battery.fullyCharged)
        return Live::charging;
    return Live::none;
}

// One line per service: each reads its own published state.
AppModel::LiveInputs AppModel::liveInputs() const {
    LiveInputs in;
    if (media) {
        in.mediaPlaying = media->isPlaying();
        in.trackKnown = media->track().has_value();
    }
    if (battery) in.battery = battery->state();
    in.timerActive = timer->isActive();
    in.awakeOn = awake->isOn();
    return in;
}

void AppModel::updateLive() {
    live.setIfChanged(liveActivity(liveInputs(), m_prefs));
}

void AppModel::applyHUDMode() {
    // An unset isTrusted counts as not trusted, so the tap goes off. The hudMode subscription gets
    // here without looking at isActive, so enable and disable can be called for a state the tap is
    // already in.
    const bool want = m_prefs.hudMode() == HUDMode::replace && keyTap.isTrusted && keyTap.isTrusted();
    if (want) {
        if (keyTap.enable) keyTap.enable();
    } else {
        if (keyTap.disable) keyTap.disable();
    }
}

// ---- Start ----

void AppModel::start() {
    if (m_started) return;
    // Set before the steps below, so a second call cannot double the subscriptions.
    m_started = true;
    // Callbacks go in before the services start, so an event raised while starting reaches its
    // handler. Settings come after the start because subscribeSettings() takes keep-awake's state
    // at that point as its baseline.
    installCallbacks();
    startServices();
    subscribeLiveInputs();
    subscribeSettings();
}

// Each service's callbacks hold the model weakly and call the matching handle...() above, in the
// services' creation order: media, battery, volume, brightness, calendar, timer, reminders.
void AppModel::installCallbacks() {
    // The callbacks hold the model as a plain pointer that is valid only while this token can be
    // locked, so the test has to come before any use of it.
    std::weak_ptr<int> alive = m_lifetime;
    if (media)
        media->onTrackChange = [this, alive](const Track& t) {
            if (alive.lock()) handleTrackChange(t);
        };
    if (battery) {
        battery->onPlugChange = [this, alive](const BatteryState& b) {
            if (alive.lock()) handlePlugChange(b);
        };
        battery->onLow = [this, alive](const BatteryState& b) {
            if (alive.lock()) handleLowBattery(b);
        };
    }
    if (volume) {
        volume->onChange = [this, alive](double level, bool muted) {
            if (alive.lock()) handleVolumeChange(level, muted);
        };
        volume->onOutputChange = [this, alive](const OutputDevice& d) {
            if (alive.lock()) handleOutputChange(d);
        };
    }
    if (brightness)
        brightness->onChange = [this, alive](double level) {
            if (alive.lock()) handleBrightnessChange(level);
        };
    timer->onFinish = [this, alive] {
        if (alive.lock()) handleTimerFinish();
    };
    if (calendar)
        calendar->onSoon = [this, alive](const CalendarEvent& e) {
            if (alive.lock()) handleMeetingSoon(e);
        };
    if (reminders)
        reminders->onDue = [this, alive](const TaskItem& t) {
            if (alive.lock()) handleTaskDue(t);
        };
}

bool AppModel::homeRowHasTasks() const {
    const auto& row = m_prefs.widgets();
    return std::find(row.begin(), row.end(), HomeWidget::tasks) != row.end();
}

// In this order: battery, volume, brightness, shelf, media; calendar while calendarEnabled is on;
// keep-awake; reminders when the home row holds the tasks card or taskAlerts is on. The mirror and
// the AI usage store are started by their views.
void AppModel::startServices() {
    if (battery) battery->start();
    if (volume) volume->start();
    if (brightness) brightness->start();
    shelf->start();
    if (media) media->start();
    // Left unstarted while switched off; the calendarEnabled subscription starts it later.
    if (calendar && m_prefs.calendarEnabled()) calendar->start();
    awake->start();
    if (reminders && (homeRowHasTasks() || m_prefs.taskAlerts())) reminders->start();
}

// Every input of the live activity delivers its current value first, so the activity is computed on
// the turn after the start. The track is no input: a track change alone changes no activity.
void AppModel::subscribeLiveInputs() {
    // Generic because the published types differ; the value is ignored, since updateLive() reads
    // everything again. Several changes in one turn queue several runs, but setIfChanged()
    // publishes only a different result.
    auto recompute = [this](const auto&) { nextTurn([this] { updateLive(); }); };
    // Settings.
    m_cancellables += m_prefs.mediaBesideNotch.sink(recompute);
    m_cancellables += m_prefs.batteryPercentBeside.sink(recompute);
    m_cancellables += m_prefs.awakeBeside.sink(recompute);
    // Services: media.isPlaying, timer.endDate and timer.pausedRemaining, battery.state, awake.isOn.
    if (media) m_cancellables += media->isPlaying.sink(recompute);
    if (battery) m_cancellables += battery->state.sink(recompute);
    m_cancellables += timer->endDate.sink(recompute);
    m_cancellables += timer->pausedRemaining.sink(recompute);
    m_cancellables += awake->isOn.sink(recompute);
}

// Handlers that act on a service run on the next turn, when the setting holds its new value.
void AppModel::subscribeSettings() {
    // Uses sink rather than changes, so the current mode is delivered too and the tap matches the
    // stored setting on the turn after the start.
    m_cancellables += m_prefs.hudMode.sink([this](HUDMode) { nextTurn([this] { applyHUDMode(); }); });
    // Calendar: calendarEnabled, hiddenCalendars, calendarDays. Reminders: hiddenTaskLists, taskScope,
    // widgets.
    auto refreshAwake = [this](bool) { nextTurn([this] { awake->refresh(); }); };
    m_cancellables += m_prefs.awakeScreenOn.changes(refreshAwake);
    m_cancellables += m_prefs.awakeLidClosed.changes(refreshAwake);
    // Keep-awake has no callback: its end is observed. The message is read on the next turn, so a
    // reason set right after the stop is part of it.
    m_awakeWasOn = awake->isOn();
    // Only a step from on to off raises the message: on, off, off gives one banner. The state is
    // recorded before the return for on, so that the following off counts as an end.
    m_cancellables += awake->isOn.changes([this](bool on) {
        if (on == m_awakeWasOn) return;
        m_awakeWasOn = on;
        if (on) return;
        nextTurn([this] {
            handleAwakeEnded(awake->lastError());
            // Cleared once shown, so the next normal end does not repeat this message.
            awake->lastError = std::nullopt;
        });
    });
    // Keep-awake: awakeScreenOn, awakeLidClosed, and isOn turning off (handleAwakeEnded).
    if (calendar) {
        // Switching the calendar off reloads it, which empties its events.
        m_cancellables += m_prefs.calendarEnabled.changes([this](bool) {
            // The setting is read when the queued work runs, not taken from the argument: switched
            // on and off again within one turn, both runs find it off and reload.
            nextTurn([this] { m_prefs.calendarEnabled() ? calendar->start() : calendar->reload(); });
        });
        auto reloadCalendar = [this](const auto&) { nextTurn([this] { calendar->reload(); }); };
        m_cancellables += m_prefs.hiddenCalendars.changes(reloadCalendar);
        m_cancellables += m_prefs.calendarDays.changes(reloadCalendar);
    }
    if (reminders) {
        auto reloadReminders = [this](const auto&) { nextTurn([this] { reminders->reload(); }); };
        m_cancellables += m_prefs.hiddenTaskLists.changes(reloadReminders);
        m_cancellables += m_prefs.taskScope.changes(reloadReminders);
        // Every change of a home row that holds the tasks card starts the service (a later start
        // reloads it); taking the card away stops nothing.
        m_cancellables += m_prefs.widgets.changes([this](const auto&) {
            nextTurn([this] {
                if (homeRowHasTasks()) reminders->start();
            });
        });
    }
}

} // namespace vanto
