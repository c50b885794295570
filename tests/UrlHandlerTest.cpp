/*
 * Sends URL strings through a UrlHandler and checks which of its targets gets called and with
 * what. Recorder stands in for the services: its targets append a line to one log, and show also
 * keeps the Moment it was given. Tests choose how much to wire up, since a command whose target is
 * unset has to be logged and dropped. The demo tests go further and compare the contents of the
 * moments, with times measured against the fake queue.
 */
#include <gtest/gtest.h>

#include "Core/Log.h"
#include "Model/Shell/Moment.h"
#include "Model/Shell/UrlHandler.h"
#include "fakes/FakeMainQueue.h"

using namespace vanto;
using test::FakeMainQueue;

namespace {

// A handler whose every target writes what it was asked into one log.
struct Recorder {
    // Must be declared before handler, which is built with a reference to it or its value and so
    // needs it constructed first.
    FakeMainQueue queue;
    UrlHandler handler{queue};
    std::vector<std::string> calls;
    std::vector<Moment> shown;
    // The 0.42 level differs from the 0.1 that the low battery demo puts in, so a replaced level
    // can be told from a kept one.
    BatteryState battery{true, 0.42, false, false, false, 95, std::nullopt, true};

    // Kept apart from construction so that a test can leave the targets unset. The lambdas capture
    // this, so a Recorder must stay where it is once wired: a copy or move would leave them
    // pointing at the old object.
    void wireAll() {
        auto& t = handler.targets;
        t.open = [this](UrlCommand::Tab tab) {
            calls.push_back(tab == UrlCommand::Tab::shelf ? "open shelf" : "open home");
        };
        t.toggle = [this] { calls.push_back("toggle"); };
        t.closeAll = [this] { calls.push_back("close"); };
        t.awakeOn = [this](std::int64_t m) { calls.push_back("awake " + std::to_string(m)); };
        t.awakeOff = [this] { calls.push_back("awake off"); };
        t.addTask = [this](const std::string& s) { calls.push_back("task " + s); };
        t.showSettings = [this](const std::optional<std::string>& p) {
            // The dash marks a missing page, which keeps it apart from a page that is an empty
            // string.
            calls.push_back("settings " + p.value_or("-"));
        };
        t.startTimer = [this](double s, const std::string& l) {
            // Seconds are cut to whole for the log, and an empty label leaves a trailing blank,
            // hence the expected "timer 300 " with its space.
            calls.push_back("timer " + std::to_string(static_cast<long long>(s)) + " " + l);
        };
        t.cancelTimer = [this] { calls.push_back("timer stop"); };
        t.show = [this](const Moment& m) {
            shown.push_back(m);
            calls.push_back("show");
        };
        // Reads the member on each call and returns a copy, so the handler sees the battery as it
        // is at that moment.
        t.battery = [this] { return battery; };
    }
};

} // namespace

TEST(UrlHandler, EachCommandReachesItsService) {
    const std::pair<const char*, const char*> cases[] = {
        {"vanto://open?tab=shelf", "open shelf"},
        {"vanto://open?tab=Shelf", "open home"},
        {"vanto://ai", "open home"},
        {"vanto://shelf", "open shelf"},
        {"vanto://close", "close"},
        {"vanto://toggle", "toggle"},
        {"vanto://awake?minutes=30", "awake 30"},
        {"vanto://awake?minutes=-5", "awake -5"},
        {"vanto://awake?action=off&minutes=30", "awake off"},
        {"vanto://task?text=Buy%20milk%20tomorrow%20at%2010am", "task Buy milk tomorrow at 10am"},
        {"vanto://settings?page=about", "settings about"},
        {"vanto://settings?page=nope", "settings -"},
        {"vanto://timer?minutes=5&label=Tea", "timer 300 Tea"},
        {"vanto://timer?minutes=5&minutes=10", "timer 300 "},
        {"vanto://timer?minutes=x&action=stop", "timer stop"},
        {"vanto://demo?moment=volume", "show"},
    };
    for (const auto& [url, expected] : cases) {
        // A new recorder for each URL keeps the log to one command. Comparing the whole vector
        // then also catches a second, unwanted call.
        Recorder r;
        r.wireAll();
        r.handler.handle(url);
        EXPECT_EQ(r.calls, std::vector<std::string>{expected}) << url;
    }
    // URLs that decide to nothing must reach no target at all, even with everything wired.
    for (const char* nothing :
         {"vanto://task?text=", "vanto://demo?moment=meteor", "vanto://OPEN", "garbage", ""}) {
        Recorder r;
        r.wireAll();
        r.handler.handle(nothing);
        EXPECT_TRUE(r.calls.empty()) << nothing;
    }
}

TEST(UrlHandler, ACommandWithoutItsServiceIsLoggedAndDropped) {
    std::vector<std::string> lines;
    // The sink writes into lines by reference, and setSink hands back the previous one. It has to
    // be put back before the test returns, or later log lines would go to a vector that is gone.
    auto old = Log::setSink([&](const std::string& l) { lines.push_back(l); });
    Recorder r;
    // wireAll was not called, so startTimer is empty here and the handler has to notice that
    // before calling it.
    r.handler.handle("vanto://timer?minutes=5&label=Tea");
    r.handler.handle("vanto://awake");
    r.handler.handle("vanto://unknown"); // asks for nothing, so says nothing
    Log::setSink(old);
    // The messages name the absent service and leave out the URL's contents: the label "Tea" does
    // not show up.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Tessaryl: a URL command was ignored: this build has no timer",
                         "Tessaryl: a URL command was ignored: this build has no keep-awake"}));
}

TEST(UrlHandler, DemoMomentsCarryTheirValuesAndTheCurrentBattery) {
    Recorder r;
    r.wireAll();
    for (const char* url : {"vanto://demo?moment=volume&level=0.3", "vanto://demo?moment=brightness",
                            "vanto://demo?moment=charging", "vanto://demo?moment=low",
                            "vanto://demo?moment=airpods&name=Desk%20Buds", "vanto://demo?moment=timerdone",
                            "vanto://demo?moment=meeting"})
        r.handler.handle(url);
    // An assertion that stops the test, because the indexed reads below would run past the end if
    // a moment were lacking.
    ASSERT_EQ(r.shown.size(), 7u);
    EXPECT_EQ(r.shown[0], Moment(Moment::Volume{0.3, false}));
    // The brightness URL carries no level, so the default of 0.7 applies, while the volume above
    // keeps its own 0.3.
    EXPECT_EQ(r.shown[1], Moment(Moment::Brightness{0.7}));

    BatteryState charging = r.battery;
    charging.pluggedIn = true;
    EXPECT_EQ(r.shown[2], Moment(Moment::Power{charging})) << "only the plug changes";
    BatteryState low = r.battery;
    // The low demo replaces the level and leaves the rest of the current battery as it was.
    low.level = 0.1;
    EXPECT_EQ(r.shown[3], Moment(Moment::LowBattery{low}));

    EXPECT_EQ(r.shown[4],
              Moment(Moment::Output{OutputDevice{0, "Desk Buds", OutputDevice::Kind::airpodsPro}}));
    // Checks the kind alone; the moment's contents are left open.
    EXPECT_EQ(r.shown[5].kind(), Moment::Kind::timerDone);

    const auto* meeting = r.shown[6].as<Moment::Meeting>();
    ASSERT_TRUE(meeting);
    // Read after the URLs were handled. The exact differences below hold because the test does not
    // advance the queue in between.
    const auto now = r.queue.now();
    EXPECT_EQ(meeting->event.id, "demo");
    EXPECT_EQ(meeting->event.title, "Design review");
    EXPECT_EQ(meeting->event.start - now, std::chrono::seconds(120));
    // 1920 s is the 120 s until the start plus 1800 s, so the demo event lasts half an hour.
    EXPECT_EQ(meeting->event.end - now, std::chrono::seconds(1920));
    EXPECT_FALSE(meeting->event.allDay);
    EXPECT_EQ(meeting->event.color, Color::systemPurple());
    EXPECT_EQ(meeting->event.calendarName, "Work");
    EXPECT_EQ(meeting->event.location, std::nullopt);
    EXPECT_EQ(meeting->event.joinURL, std::string(UrlHandler::demoMeetingLink));
}

TEST(UrlHandler, ChargingDemoWithoutABatteryReadStartsFromTheEmptyState) {
    Recorder r;
    r.wireAll();
    // Takes away just the battery reader, so the moment can still be shown but has no current
    // state to build on.
    r.handler.targets.battery = nullptr;
    r.handler.handle("vanto://demo?moment=charging");
    ASSERT_EQ(r.shown.size(), 1u);
    // The expected state starts from the defaults, not from the recorder's 0.42 battery, and has
    // two flags set.
    BatteryState s;
    s.hasBattery = true;
    s.pluggedIn = true;
    EXPECT_EQ(r.shown[0], Moment(Moment::Power{s}));
}
