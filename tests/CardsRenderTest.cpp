#include <gtest/gtest.h>

#include <functional>

#include "CardRig.h"
#include "Model/Notch/HomeLayout.h"
#include "Model/Services/AIUsageService.h"
#include "Model/Services/BatteryMonitor.h"
#include "Model/Services/CalendarService.h"
#include "Model/Services/MediaController.h"
#include "Model/Services/TimerModel.h"
#include "UI/Controls/Palette.h"

// Every state of every home card, rendered at scale 2 into <build>/renders/cards-*.png for looking
// at. Each picture must show something beyond the black panel.

using namespace vanto;
using namespace vanto::test;

namespace {

struct Shot {
    const char* name;
    HomeWidget widget;
    WidgetSize size;
    std::function<void(CardRig&)> setup;
};

double widthOf(CardRig& rig, HomeWidget w, WidgetSize size) {
    rig.env.prefs->setSize(w, size);
    const std::size_t shown = rig.app->ai ? rig.app->ai->shownClaudeAccounts().size() : 0;
    return HomeLayout::cardWidth(w, *rig.env.prefs, shown);
}

bool showsSomething(const QImage& img) {
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3)
            if (qGray(img.pixel(x, y)) > 60) return true;
    return false;
}

BatteryState battery(double level, bool plugged, bool charging, bool full, std::optional<int> toEmpty,
                     std::optional<int> toFull) {
    return BatteryState{true, level, plugged, charging, full, toEmpty, toFull, false};
}

void play(CardRig& r, Track t, bool playing, bool art, bool icon, double elapsed) {
    auto& m = *r.app->media;
    m.track = t;
    m.isPlaying = playing;
    m.canSeek = t.duration > 0;
    m.elapsedBase = elapsed;
    m.elapsedStamp = r.env.queue.now();
    m.rate = 1;
    if (art) {
        m.artwork = std::make_shared<FakeImage>(240, 240, Color::rgb(200, 60, 120));
        m.tint = Palette::systemPink();
    }
    if (icon) m.appIcon = std::make_shared<FakeImage>(64, 64, Color::rgb(30, 215, 96));
}

CalendarEvent meeting(const std::string& title, std::chrono::system_clock::time_point start, int minutes,
                      Color color, std::optional<std::string> link = std::nullopt) {
    CalendarEvent e;
    e.id = title;
    e.title = title;
    e.start = start;
    e.end = start + std::chrono::minutes(minutes);
    e.color = color;
    e.calendarName = "Work";
    e.joinURL = std::move(link);
    return e;
}

void agenda(CardRig& r) {
    const auto now = local(2026, 1, 2, 9, 50);
    r.env.queue.setNow(now);
    r.app->calendar->access = CalendarService::Access::granted;
    auto holiday = meeting("Company holiday", local(2026, 1, 2), 24 * 60, Palette::systemGreen());
    holiday.allDay = true;
    r.app->calendar->events = {
        holiday,
        meeting("Design review", local(2026, 1, 2, 10, 0), 45, Palette::systemPurple(),
                "https://meet.example.com/abc"),
        meeting("Lunch with Sam", local(2026, 1, 2, 12, 30), 60, Palette::systemOrange()),
        meeting("Planning", local(2026, 1, 3, 9, 0), 30, Palette::systemBlue(), "https://zoom.us/j/1")};
}

RateWindow limit(CardRig& r, double used, int resetMinutes, std::int64_t windowMinutes = 300) {
    return RateWindow{used, windowMinutes, r.env.queue.now() + std::chrono::minutes(resetMinutes)};
}

ClaudeAccount claude(CardRig& r, const std::string& id, double fiveHour, double weekly) {
    ClaudeLimits l;
    l.fiveHour = limit(r, fiveHour, 134);
    l.weekly = limit(r, weekly, 3 * 24 * 60 + 75, 10080);
    return ClaudeAccount{id, id.substr(0, id.find('@')), "/home/u/.claude", ClaudeLimitsState::ok(l, "max")};
}

CodexUsage codex(CardRig& r) {
    CodexLimits l{r.env.queue.now(), "plus", limit(r, 71.5, 48), limit(r, 93, 5 * 24 * 60, 10080)};
    return CodexUsage{l, r.env.queue.now()};
}

void tools(CardRig& r, std::vector<AITool> t) {
    r.env.prefs->aiTools = std::move(t);
}

const std::vector<Shot>& shots() {
    using W = HomeWidget;
    using S = WidgetSize;
    static const std::vector<Shot> list = {
        {"media-nothing", W::media, S::medium, [](CardRig&) {}},
        {"media-nothing-small", W::media, S::small, [](CardRig&) {}},
        {"media-playing", W::media, S::medium,
         [](CardRig& r) {
             play(r, Track{"Midnight City", "M83", "Hurry Up, We're Dreaming", 243, "spotify"}, true, true,
                  true, 81);
         }},
        {"media-paused", W::media, S::medium,
         [](CardRig& r) {
             play(r, Track{"Midnight City", "M83", "Hurry Up, We're Dreaming", 243, "spotify"}, false, true,
                  true, 81);
         }},
        {"media-no-artwork", W::media, S::medium,
         [](CardRig& r) {
             play(r, Track{"Podcast episode 12", "", "The Show", 3600, "podcasts"}, true, false, true, 1234);
         }},
        {"media-long-titles", W::media, S::small,
         [](CardRig& r) {
             play(r,
                  Track{"<b>A really very long title</b> that goes on and on past the edge",
                        "An artist with a name far too long for one line & more", "", 300, "spotify"},
                  true, true, false, 299);
         }},
        {"media-live-stream-large", W::media, S::large,
         [](CardRig& r) {
             play(r, Track{"Radio Paradise", "Main mix", "", 0, "radio"}, true, false, false, 50);
             r.app->media->canSkip = false;
         }},
        {"calendar-no-access", W::calendar, S::medium, [](CardRig&) {}},
        {"calendar-denied", W::calendar, S::medium,
         [](CardRig& r) { r.app->calendar->access = CalendarService::Access::denied; }},
        {"calendar-nothing", W::calendar, S::medium,
         [](CardRig& r) { r.app->calendar->access = CalendarService::Access::granted; }},
        {"calendar-agenda", W::calendar, S::medium, agenda},
        {"calendar-agenda-large", W::calendar, S::large, agenda},
        {"calendar-agenda-small", W::calendar, S::small, agenda},
        {"ai-no-tools", W::ai, S::medium, [](CardRig& r) { tools(r, {}); }},
        {"ai-checking", W::ai, S::medium, [](CardRig& r) { tools(r, {AITool::claude}); }},
        {"ai-signed-out", W::ai, S::medium,
         [](CardRig& r) {
             tools(r, {AITool::claude});
             r.app->ai->setDemo(std::nullopt, {ClaudeAccount{"dev@x.io", "dev", "/home/u/work/.claude-b",
                                                             ClaudeLimitsState::signedOut()}});
         }},
        {"ai-failed-small", W::ai, S::small,
         [](CardRig& r) {
             tools(r, {AITool::claude});
             r.app->ai->setDemo(std::nullopt, {ClaudeAccount{"dev@x.io", "dev", "/home/u/.claude",
                                                             ClaudeLimitsState::failed()}});
         }},
        {"ai-fetching", W::ai, S::medium,
         [](CardRig& r) {
             tools(r, {AITool::claude});
             r.app->ai->setDemo(std::nullopt, {ClaudeAccount{"dev@x.io", "dev", "/home/u/.claude",
                                                             ClaudeLimitsState::expired()}});
             r.app->ai->fetchingLimits = true;
         }},
        {"ai-two-claude-and-codex", W::ai, S::medium,
         [](CardRig& r) {
             tools(r, {AITool::claude, AITool::codex});
             r.app->ai->setDemo(codex(r),
                                {claude(r, "<b>ana</b>@x.io", 42, 69.5), claude(r, "bo@x.io", 12, 89.6)});
         }},
        {"ai-two-claude-and-codex-small", W::ai, S::small,
         [](CardRig& r) {
             tools(r, {AITool::claude, AITool::codex});
             r.app->ai->setDemo(codex(r), {claude(r, "ana@x.io", 42, 69.5), claude(r, "bo@x.io", 12, 89.6)});
         }},
        {"ai-claude-small", W::ai, S::small,
         [](CardRig& r) {
             tools(r, {AITool::claude});
             r.app->ai->setDemo(std::nullopt, {claude(r, "ana@x.io", 100, 30)});
         }},
        {"ai-codex-missing", W::ai, S::medium,
         [](CardRig& r) {
             tools(r, {AITool::codex});
             r.app->ai->setDemo(std::nullopt, {});
         }},
        {"timer-presets", W::timer, S::medium, [](CardRig&) {}},
        {"timer-presets-small", W::timer, S::small, [](CardRig&) {}},
        {"timer-running", W::timer, S::medium,
         [](CardRig& r) {
             r.app->timer->start(300, "");
             r.env.queue.advance(Seconds(27.6));
         }},
        {"timer-paused", W::timer, S::medium,
         [](CardRig& r) {
             r.app->timer->start(3725, "");
             r.env.queue.advance(Seconds(100));
             r.app->timer->pause();
         }},
        {"timer-running-large", W::timer, S::large, [](CardRig& r) { r.app->timer->start(45, ""); }},
        {"battery-none", W::battery, S::medium, [](CardRig& r) { r.app->battery->state = BatteryState{}; }},
        {"battery-on-battery", W::battery, S::medium,
         [](CardRig& r) { r.app->battery->state = battery(0.47, false, false, false, 125, {}); }},
        {"battery-low-power", W::battery, S::small,
         [](CardRig& r) {
             auto s = battery(0.12, false, false, false, 125, {});
             s.lowPowerMode = true;
             r.app->battery->state = s;
         }},
        {"battery-charging", W::battery, S::medium,
         [](CardRig& r) { r.app->battery->state = battery(0.62, true, true, false, {}, 48); }},
        {"battery-full", W::battery, S::medium,
         [](CardRig& r) { r.app->battery->state = battery(1.0, true, false, true, {}, {}); }},
        {"battery-not-charging-large", W::battery, S::large,
         [](CardRig& r) { r.app->battery->state = battery(0.8, true, false, false, {}, {}); }},
    };
    return list;
}

void PrintTo(const Shot& s, std::ostream* os) {
    *os << s.name;
}

class CardsRender : public ::testing::TestWithParam<Shot> {};

} // namespace

TEST_P(CardsRender, DrawsTheState) {
    const Shot& shot = GetParam();
    CardRig rig;
    shot.setup(rig);
    const double width = widthOf(rig, shot.widget, shot.size);
    CardStage frame(rig.card(shot.widget), int(width));
    const QImage img = frame.save(shot.name);
    EXPECT_EQ(img.width(), int(width + 20) * 2);
    EXPECT_TRUE(showsSomething(img)) << shot.name;
}

INSTANTIATE_TEST_SUITE_P(Cards, CardsRender, ::testing::ValuesIn(shots()),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });
