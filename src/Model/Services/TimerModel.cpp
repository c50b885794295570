/*
 * Runs a single countdown on the main queue. While it runs, an end date is stored and a tick about
 * once a second compares the clock with it, so late ticks add no error; pausing swaps the end date
 * for the seconds left, and resuming turns these into a new end date. At most one of the two is
 * set, and both are empty when idle. The tick that finds the end date reached resets the state,
 * plays the sound and calls the finish callback.
 */
#include "Model/Services/TimerModel.h"

#include <algorithm>

#include "Ports/SystemSound.h"

namespace vanto {

const std::array<TimerModel::Preset, 6> TimerModel::presets = {{
    {"1 min", 60},
    {"5 min", 300},
    {"10 min", 600},
    {"25 min", 1500},
    {"45 min", 2700},
    {"1 h", 3600},
}};

namespace {
double secondsBetween(TimePoint from, TimePoint to) {
    return Seconds(to - from).count();
}
} // namespace

TimerModel::TimerModel(MainQueue& queue, SystemSound* sound, std::function<bool()> soundOn)
    : now(queue.now()), m_queue(queue), m_sound(sound), m_soundOn(std::move(soundOn)) {}

TimerModel::~TimerModel() {
    m_tick.cancel();
}

// Replaces a countdown that is running or paused. The duration and label are also kept as the last
// ones used, which cancel() leaves alone.
void TimerModel::start(double seconds, const std::string& newLabel) {
    total = seconds;
    label = newLabel;
    lastDuration = seconds;
    lastLabel = newLabel;
    pausedRemaining = std::nullopt;
    const TimePoint t = m_queue.now();
    endDate = t + toDuration(Seconds(seconds));
    now = t;
    startTicking();
}

void TimerModel::pause() {
    if (!isRunning()) return;
    // Measured against the clock, not the last tick, which may be about a second old.
    pausedRemaining = std::max(0.0, secondsBetween(m_queue.now(), *endDate()));
    endDate = std::nullopt;
    stopTicking();
}

void TimerModel::resume() {
    if (!pausedRemaining->has_value()) return;
    const double left = *pausedRemaining();
    pausedRemaining = std::nullopt;
    const TimePoint t = m_queue.now();
    endDate = t + toDuration(Seconds(left));
    now = t;
    startTicking();
}

void TimerModel::cancel() {
    endDate = std::nullopt;
    pausedRemaining = std::nullopt;
    total = 0;
    stopTicking();
}

// Total and time left grow together, which keeps progress() consistent: with 120 of 300 s left it
// is 0.6, and after adding 60 s, 180 of 360 s gives 0.5. Nothing happens when idle.
void TimerModel::add(double seconds) {
    if (isRunning()) {
        endDate = *endDate() + toDuration(Seconds(seconds));
        total = total() + seconds;
    } else if (pausedRemaining->has_value()) {
        pausedRemaining = *pausedRemaining() + seconds;
        total = total() + seconds;
    }
}

double TimerModel::remaining() const {
    if (pausedRemaining->has_value()) return *pausedRemaining();
    if (endDate->has_value()) return std::max(0.0, secondsBetween(now(), *endDate()));
    return 0;
}

double TimerModel::progress() const {
    // Idle has a total of 0, which must not become a divisor.
    if (!(total() > 0)) return 0;
    return 1 - remaining() / total();
}

void TimerModel::startTicking() {
    m_tick.cancel();
    std::weak_ptr<bool> alive = m_alive;
    // The small tolerance lets the system batch the wake-up with others.
    m_tick = m_queue.every(
        Seconds(1),
        [this, alive] {
            if (alive.lock()) step();
        },
        Seconds(0.1));
}

void TimerModel::stopTicking() {
    m_tick.cancel();
    m_tick = WorkItem();
}

void TimerModel::step() {
    now = m_queue.now();
    if (!endDate->has_value()) return;
    if (*endDate() > now()) return;
    // Reset before the callback runs, so that a new countdown started from onFinish is not
    // cancelled here.
    cancel();
    if (m_sound && m_soundOn && m_soundOn()) m_sound->play(finishSound);
    if (onFinish) onFinish();
}

} // namespace vanto
