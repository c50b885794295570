#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Core/Published.h"
#include "Ports/MainQueue.h"

namespace vanto {

class SystemSound;

// One countdown with an optional label: idle, running (an end date) or paused (a remainder).
// Main thread only.
class TimerModel {
public:
    struct Preset {
        const char* title;
        double seconds;
    };
    static const std::array<Preset, 6> presets;

    // The sound is optional (nullptr: silent); soundOn reads the user's setting when the timer ends.
    TimerModel(MainQueue& queue, SystemSound* sound = nullptr, std::function<bool()> soundOn = {});
    ~TimerModel();
    TimerModel(const TimerModel&) = delete;
    TimerModel& operator=(const TimerModel&) = delete;

    Published<std::optional<TimePoint>> endDate;
    Published<std::optional<double>> pausedRemaining;
    Published<double> total{0};
    Published<std::string> label;
    double lastDuration = 300;
    std::string lastLabel;
    // The time of the last tick, start or resume, so every view agrees on what is left.
    Published<TimePoint> now;
    std::function<void()> onFinish;

    void start(double seconds, const std::string& label);
    void pause();
    void resume();
    void cancel();
    void add(double seconds);

    bool isRunning() const { return endDate->has_value(); }
    bool isActive() const { return isRunning() || pausedRemaining->has_value(); }
    double remaining() const;
    double progress() const;

    // The system sound played when a countdown ends.
    static constexpr const char* finishSound = "Glass";

private:
    void startTicking();
    void step();
    void stopTicking();

    MainQueue& m_queue;
    SystemSound* m_sound;
    std::function<bool()> m_soundOn;
    WorkItem m_tick;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace vanto
