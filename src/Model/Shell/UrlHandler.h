#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Core/UrlCommand.h"
#include "Model/Services/BatteryState.h"
#include "Ports/MainQueue.h"

namespace vanto {

struct Moment;

// Carries out what a URL command asks of the notch and the services. Each target is set by the
// composition root where its service exists; a command whose target is missing is logged and
// dropped, never acted on halfway. Main thread only.
class UrlHandler {
public:
    struct Targets {
        std::function<void(UrlCommand::Tab)> open;
        std::function<void()> toggle;
        std::function<void()> closeAll;
        std::function<void(std::int64_t minutes)> awakeOn; // 0 or less: until turned off
        std::function<void()> awakeOff;
        std::function<void(const std::string& text)> addTask;
        std::function<void(const std::optional<std::string>& page)> showSettings;
        std::function<void(double seconds, const std::string& label)> startTimer;
        std::function<void()> cancelTimer;
        std::function<void(const Moment&)> show;
        // The battery state the charging and low-battery demos start from; none gives the
        // state before the first read.
        std::function<BatteryState()> battery;
    };

    explicit UrlHandler(MainQueue& queue) : m_queue(queue) {}

    Targets targets;

    // Parses and decides the URL, then acts; a text that asks for nothing does nothing.
    void handle(const std::string& url);
    void perform(const UrlCommand::Action& action);

    // The moment a demo command shows, from the current battery state and the time now.
    static Moment demoMoment(const UrlCommand::Demo& demo, const BatteryState& battery, TimePoint now);
    // The demo meeting's join link: a link of a known meeting service, so the banner offers Join.
    static constexpr const char* demoMeetingLink = "https://meet.google.com/abc-defg-hij";

private:
    MainQueue& m_queue;
};

} // namespace vanto
