/*
 * Checks the pure functions behind the notch's drawing against tables of expected values: symbol
 * names, banner and timer texts, clamped levels, shape radii, and the paging and reordering of the
 * home row. No widget is created; inputs go straight into static or free functions, and the time
 * is passed in where a text depends on it. Many cases sit right at a threshold, so a changed
 * comparison or rounding shows up here. The last test instead walks through the music bars'
 * animation and compares its wake-ups with what is drawn between them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Core/Symbols.h"
#include "UI/Controls/BatteryGlyph.h"
#include "UI/Controls/LevelBar.h"
#include "UI/Controls/MusicBars.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Palette.h"
#include "UI/Controls/ProgressRing.h"
#include "UI/Notch/BannerView.h"
#include "UI/Notch/HUDBesideNotch.h"
#include "UI/Notch/HomeRow.h"
#include "UI/Notch/LiveBesideNotch.h"
#include "UI/Notch/NotchShape.h"
#include "UI/Notch/OpenView.h"

using namespace vanto;
using namespace std::chrono_literals;

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// A fixed instant stands in for the current time, so relative texts such as "Starts in 2 min"
// don't depend on when the test runs.
const auto t0 = std::chrono::system_clock::time_point(std::chrono::seconds(1772442000));
BatteryState battery(double level, bool plugged, bool full = false, std::optional<int> toEmpty = std::nullopt,
                     std::optional<int> toFull = std::nullopt, bool lowPower = false) {
    // The fourth field is derived, so a battery can't be full and charging at once: battery(1,
    // true, true) is plugged in and full, battery(0.5, true) plugged in and charging.
    return BatteryState{true, level, plugged, plugged && !full, full, toEmpty, toFull, lowPower};
}
} // namespace

TEST(Symbols, EveryNameTheNotchDrawsHasAGlyph) {
    const char* names[] = {"speaker.slash.fill",
                           "speaker.wave.1.fill",
                           "speaker.wave.2.fill",
                           "speaker.wave.3.fill",
                           "sun.min.fill",
                           "sun.max.fill",
                           "bolt.fill",
                           "laptopcomputer",
                           "cup.and.saucer.fill",
                           "infinity",
                           "airpods",
                           "airpods.pro",
                           "airpods.max",
                           "headphones",
                           "hifispeaker.fill",
                           "airplayaudio",
                           "display",
                           "checklist",
                           "moon.zzz.fill",
                           "timer",
                           "music.note",
                           "house.fill",
                           "tray.full.fill",
                           "gearshape.fill",
                           "square.grid.2x2",
                           "chevron.left",
                           "chevron.right"};
    for (const char* n : names)
        EXPECT_TRUE(Symbols::glyph(n).has_value()) << n;
    // The count is exact, so adding or removing a symbol means changing this number too.
    EXPECT_EQ(Symbols::count(), 71u);
    EXPECT_EQ(Symbols::glyph("speaker.slash.fill")->codepoint, U'\ue04f');
    // A glyph can carry a rotation: this battery symbol is drawn turned by 90 degrees, while the
    // bolt is drawn upright. An unknown name gives an empty result, not a substitute.
    EXPECT_EQ(Symbols::glyph("battery.75percent")->rotation, 90);
    EXPECT_EQ(Symbols::glyph("bolt.fill")->rotation, 0);
    EXPECT_FALSE(Symbols::glyph("no.such.symbol"));
}

TEST(HUDBesideNotch, SymbolAndLevelByMoment) {
    struct Case {
        Moment moment;
        const char* symbol;
        double level;
        const char* label;
    };
    // Muted and zero volume look the same: slashed speaker, level 0. Otherwise the waves step up
    // at exactly 0.34 and 0.67, and the sun changes at 0.5. The symbol follows the raw level and
    // the label the rounded one, so 0.3399 still has one wave although it already reads 34%.
    const Case cases[] = {
        {Moment(Moment::Volume{0.8, true}), "speaker.slash.fill", 0, "Volume 0%"},
        {Moment(Moment::Volume{0, false}), "speaker.slash.fill", 0, "Volume 0%"},
        {Moment(Moment::Volume{0.3399, false}), "speaker.wave.1.fill", 0.3399, "Volume 34%"},
        {Moment(Moment::Volume{0.34, false}), "speaker.wave.2.fill", 0.34, "Volume 34%"},
        {Moment(Moment::Volume{0.5, false}), "speaker.wave.2.fill", 0.5, "Volume 50%"},
        {Moment(Moment::Volume{0.6699, false}), "speaker.wave.2.fill", 0.6699, "Volume 67%"},
        {Moment(Moment::Volume{0.67, false}), "speaker.wave.3.fill", 0.67, "Volume 67%"},
        {Moment(Moment::Brightness{0.49}), "sun.min.fill", 0.49, "Brightness 49%"},
        {Moment(Moment::Brightness{0.5}), "sun.max.fill", 0.5, "Brightness 50%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HUDBesideNotch::symbol(c.moment), c.symbol);
        EXPECT_DOUBLE_EQ(HUDBesideNotch::levelShown(c.moment), c.level);
        EXPECT_EQ(HUDBesideNotch::accessibleLabel(c.moment), c.label);
    }
}

TEST(BannerView, Duration) {
    // Up to 59 the text is in minutes alone; from 60 on it splits into hours and a remainder, and
    // a remainder of zero is left out. 135 is 2 * 60 + 15, so "2 h 15 min", while 120 is just "2
    // h". Negative values are not clamped and stay in minutes.
    const std::pair<int, const char*> cases[] = {
        {59, "59 min"}, {60, "1 h"},  {61, "1 h 1 min"},   {0, "0 min"},      {-5, "-5 min"},
        {45, "45 min"}, {120, "2 h"}, {135, "2 h 15 min"}, {65, "1 h 5 min"}, {180, "3 h"}};
    for (auto [m, text] : cases)
        EXPECT_EQ(BannerView::duration(m), text) << m;
}

TEST(BannerView, TitlesAndSubtitles) {
    CalendarEvent now;
    now.title = "Standup";
    now.start = t0;
    CalendarEvent soon = now;
    soon.start = t0 + 2min;
    TaskItem task;
    task.title = "Call back";
    task.listName = "Home";
    // A label and a length in seconds. Without a label the title is the general one and the length
    // goes into the subtitle, 300 as "5:00"; with a label, the label becomes the title and the
    // length isn't shown.
    const BannerView::TimerFacts none{"", 300}, labelled{"Tea", 180};
    struct Case {
        Moment moment;
        BannerView::TimerFacts timer;
        std::string title, subtitle;
    };
    // Optional parts are joined by a middle dot and disappear together with it. Full wins over
    // charging in the title, yet a time to full is still appended. A low battery asks to be
    // plugged in unless low power is on: compare the second and third of its cases. A track
    // without an artist gets an empty subtitle.
    const Case cases[] = {
        {Moment(Moment::Power{battery(1, true, true, std::nullopt, 30)}), none, "Charged",
         "100% \u00b7 full in 30 min"},
        {Moment(Moment::Power{battery(0.5, true)}), none, "Charging", "50%"},
        {Moment(Moment::Power{battery(0.5, false, false, 135)}), none, "On battery",
         "50% \u00b7 about 2 h 15 min left"},
        {Moment(Moment::LowBattery{battery(0.1, false, false, 20)}), none, "Battery low",
         "10% left \u00b7 about 20 min \u00b7 plug in soon"},
        {Moment(Moment::LowBattery{battery(0.1, false, false, std::nullopt, std::nullopt, true)}), none,
         "Battery low", "10% left"},
        {Moment(Moment::LowBattery{battery(0.1, false)}), none, "Battery low",
         "10% left \u00b7 plug in soon"},
        {Moment(Moment::Output{OutputDevice{1, "Desk Speaker", OutputDevice::Kind::bluetoothSpeaker}}), none,
         "Desk Speaker", "Connected"},
        {Moment(Moment::Meeting{now}), none, "Standup", "Started now"},
        {Moment(Moment::Meeting{soon}), none, "Standup", "Starts in 2 min"},
        {Moment(Moment::TrackChange{"Song", ""}), none, "Song", ""},
        {Moment(Moment::Task{task}), none, "Call back", "Due now \u00b7 Home"},
        {Moment(Moment::AwakeEnded{"Your computer can sleep again"}), none, "Keep Awake is off",
         "Your computer can sleep again"},
        {Moment(Moment::TimerDone{}), none, "Time\u2019s up", "Your 5:00 timer is done"},
        {Moment(Moment::TimerDone{}), labelled, "Tea", "Time\u2019s up"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(BannerView::title(c.moment, c.timer), c.title);
        // t0 is the present here, so a meeting starting at t0 has "Started now" and one at t0 +
        // 2min is two minutes off.
        EXPECT_EQ(BannerView::subtitle(c.moment, t0, c.timer), c.subtitle);
    }
}

TEST(BannerView, ActionsAndIcons) {
    using K = BannerView::ActionKind;
    CalendarEvent e;
    // A meeting only gets a button when it has a link to join; the same event is tried again below
    // with one.
    EXPECT_TRUE(BannerView::actions(Moment(Moment::Meeting{e})).empty());
    e.joinURL = "https://meet.example.com/x";
    const auto join = BannerView::actions(Moment(Moment::Meeting{e}));
    // Stopping here on a wrong size keeps the indexing below within the list.
    ASSERT_EQ(join.size(), 1u);
    EXPECT_EQ(join[0], (BannerView::Action{K::join, "Join", Palette::systemGreen(), ""}));
    const auto task = BannerView::actions(Moment(Moment::Task{TaskItem{}}));
    ASSERT_EQ(task.size(), 2u);
    // Whole actions are compared, so kind, title, colour and help text all have to match. Snooze
    // comes first and Done second, the order in which the rendered banner is expected to show
    // them.
    EXPECT_EQ(task[0],
              (BannerView::Action{K::snooze, "Snooze", Color::white(), "Remind me again in 10 minutes"}));
    EXPECT_EQ(task[1].title, "Done");
    EXPECT_EQ(BannerView::actions(Moment(Moment::TimerDone{}))[0].title, "Again");
    EXPECT_TRUE(BannerView::actions(Moment(Moment::Power{})).empty());

    const std::pair<OutputDevice::Kind, const char*> kinds[] = {
        {OutputDevice::Kind::airpods, "airpods"},
        {OutputDevice::Kind::airpodsPro, "airpods.pro"},
        {OutputDevice::Kind::airpodsMax, "airpods.max"},
        {OutputDevice::Kind::headphones, "headphones"},
        {OutputDevice::Kind::bluetoothSpeaker, "hifispeaker.fill"},
        {OutputDevice::Kind::airplay, "airplayaudio"},
        {OutputDevice::Kind::builtIn, "laptopcomputer"},
        {OutputDevice::Kind::display, "display"},
        {OutputDevice::Kind::other, "speaker.wave.2.fill"}};
    // Each kind of output has its own symbol, and a kind that fits nothing else falls back to the
    // plain speaker.
    for (auto [k, name] : kinds)
        EXPECT_EQ(BannerView::iconSymbol(Moment(Moment::Output{OutputDevice{1, "x", k}})), name);
    EXPECT_EQ(BannerView::iconSymbol(Moment(Moment::AwakeEnded{})), "moon.zzz.fill");
}

TEST(LiveTexts, TimerAndAwake) {
    // Remaining seconds are rounded up, so the display reaches 0:00 only when the time is really
    // over: 59.2 becomes 60 and shows 1:00, 272.4 becomes 273 and shows 4:33. Negative and NaN
    // inputs show 0:00.
    EXPECT_EQ(TimerLive::text(-3), "0:00");
    EXPECT_EQ(TimerLive::text(59.2), "1:00");
    EXPECT_EQ(TimerLive::text(272.4), "4:33");
    EXPECT_EQ(TimerLive::text(kNaN), "0:00");
    // Unlike the timer's minutes and seconds, this is hours and minutes: 95 minutes are 1:35. An
    // end that has already passed shows 0:00, and no end at all drops the time from the label.
    EXPECT_EQ(AwakeLive::text(t0 + 95min, t0), "1:35");
    EXPECT_EQ(AwakeLive::text(t0 - 5min, t0), "0:00");
    EXPECT_EQ(AwakeLive::accessibleLabel(std::nullopt, t0), "Keeping your computer awake");
    EXPECT_EQ(AwakeLive::accessibleLabel(t0 + 30min, t0), "Keeping your computer awake for 0:30");
    // These are the widths of one side at a notch height of 32. Twice the side plus the 185 pt
    // notch gives the shape widths in the render test, for example 185 + 2 * 58 = 301 for the
    // timer.
    EXPECT_EQ(LiveBesideNotch::side(Live::media, 32), 40);
    EXPECT_EQ(LiveBesideNotch::side(Live::timer, 32), 58);
    EXPECT_EQ(LiveBesideNotch::side(Live::charging, 32), 50);
    EXPECT_EQ(LiveBesideNotch::side(Live::awake, 32), 54);
}

TEST(GlyphControls, Clamps) {
    // At time 0 the first bar's sine is 0, which leaves the middle height 4.5 + 3 = 7.5. The
    // second bar runs 1.7 ahead in phase, giving about 1.496 * 4.5 + 3 = 9.73.
    EXPECT_DOUBLE_EQ(MusicBars::height(0, 0), 7.5);
    EXPECT_NEAR(MusicBars::height(0, 1), ((std::sin(1.7) * 0.5) + 1) * 4.5 + 3, 1e-12);
    EXPECT_NEAR(MusicBars::height(0, 1), 9.73, 0.01);
    // The sampled times cover many phases of the wave; the drawn height has to stay between 3 and
    // 12 in all of them.
    for (double t = 0; t < 50; t += 0.37)
        for (int i = 0; i < 4; ++i) {
            EXPECT_GE(MusicBars::height(t, i), 3);
            EXPECT_LE(MusicBars::height(t, i), 12);
        }
    // Without a time there is no motion, and the bars rest at their minimum height.
    EXPECT_EQ(MusicBars::bars(std::nullopt), (std::array<double, 4>{3, 3, 3, 3}));

    // The arc never shrinks to nothing: zero and negative progress both give 0.001, and anything
    // above 1 is a full ring.
    EXPECT_DOUBLE_EQ(ProgressRing::arcFraction(0), 0.001);
    EXPECT_DOUBLE_EQ(ProgressRing::arcFraction(-1), 0.001);
    EXPECT_DOUBLE_EQ(ProgressRing::arcFraction(1.5), 1);
    EXPECT_DOUBLE_EQ(ProgressRing::arcFraction(0.4), 0.4);
    EXPECT_DOUBLE_EQ(LevelBar::clamped(-0.2), 0);
    EXPECT_DOUBLE_EQ(LevelBar::clamped(1.3), 1);
    // NaN needs its own case because every ordered comparison with it is false, so a plain clamp
    // could let it through.
    EXPECT_DOUBLE_EQ(LevelBar::clamped(kNaN), 0);

    const QColor red = Paint::qcolor(Palette::systemRed()), green = Paint::qcolor(Palette::systemGreen());
    // The third argument decides first: red even at 0.9 with the second set. Then the second gives
    // green, even at 0.1. With neither, the fill is red below 0.2 and white from exactly 0.2 on;
    // NaN counts as low.
    EXPECT_EQ(BatteryGlyph::fillColor(0.19, false, false), red);
    EXPECT_EQ(BatteryGlyph::fillColor(0.2, false, false), QColor(Qt::white));
    EXPECT_EQ(BatteryGlyph::fillColor(0.9, true, true), red);
    EXPECT_EQ(BatteryGlyph::fillColor(0.1, true, false), green);
    EXPECT_EQ(BatteryGlyph::fillColor(kNaN, false, false), red);
    // The fill is 19 wide at full level and at least 2, so an almost empty battery still shows
    // something: 0.05 * 19 = 0.95 is raised to 2, while 0.5 gives 9.5.
    EXPECT_DOUBLE_EQ(BatteryGlyph::fillWidth(0), 2);
    EXPECT_DOUBLE_EQ(BatteryGlyph::fillWidth(-1), 2);
    EXPECT_DOUBLE_EQ(BatteryGlyph::fillWidth(0.05), 2);
    EXPECT_DOUBLE_EQ(BatteryGlyph::fillWidth(0.5), 9.5);
    EXPECT_DOUBLE_EQ(BatteryGlyph::fillWidth(1), 19);
    EXPECT_DOUBLE_EQ(BatteryGlyph::fillWidth(1.4), 19);
    EXPECT_DOUBLE_EQ(BatteryGlyph::fillWidth(kNaN), 2);
    EXPECT_EQ(BatteryGlyph::accessibleLabel(0.5, true), "Battery 50%, charging");
    EXPECT_EQ(BatteryGlyph::accessibleLabel(0.5, false), "Battery 50%");
}

TEST(NotchShape, EffectiveRadii) {
    struct Case {
        double w, h, top, bottom, t, b;
    };
    // Radii shrink when the shape is too small for them. The values fit an ear limited to a
    // quarter of the width and half the height, then a bottom radius limited to the height below
    // the ear and half the body's width. At 100 by 32 the ear of 14 leaves 18 for the bottom; at
    // 60 by 100 the body is 60 - 2 * 5 = 50 wide, so 40 becomes 25.
    const Case cases[] = {{100, 32, 14, 26, 14, 18}, {40, 32, 14, 26, 10, 10}, {185, 8, 6, 12, 4, 4},
                          {185, 32, 0, 12, 0, 12},   {60, 100, 5, 40, 5, 25},  {0, 0, 6, 12, 0, 0}};
    for (const auto& c : cases) {
        const auto e = NotchShape{c.top, c.bottom}.effective(c.w, c.h);
        EXPECT_DOUBLE_EQ(e.ear, c.t) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(e.bottom, c.b) << c.w << "x" << c.h;
    }
    // The body is narrowed by the ear on each side; the ears reach the outer top corners.
    const QPainterPath p = NotchShape{14, 26}.path(QRectF(0, 0, 100, 32));
    EXPECT_EQ(p.elementAt(0), QPointF(0, 0));
    EXPECT_TRUE(p.contains(QPointF(50, 16)));
    // With ears of 14 the body starts at x = 14: a point at x = 5 below the ear's curve is
    // outside, and one at x = 15 is inside.
    EXPECT_FALSE(p.contains(QPointF(5, 20)));
    EXPECT_TRUE(p.contains(QPointF(15, 10)));
    EXPECT_EQ(p.boundingRect(), QRectF(0, 0, 100, 32));
}

TEST(OpenView, HeaderAndBatteryHelp) {
    // Full comes before everything else, so neither of the two times given here appears in the
    // text.
    EXPECT_EQ(OpenView::batteryHelp(battery(1, true, true, 10, 20)), "Charged");
    EXPECT_EQ(OpenView::batteryHelp(battery(0.5, true)), "Charging");
    EXPECT_EQ(OpenView::batteryHelp(battery(0.5, true, false, std::nullopt, 65)),
              "Charging, full in 1 h 5 min");
    EXPECT_EQ(OpenView::batteryHelp(battery(0.5, false)), "On battery");
    EXPECT_EQ(OpenView::batteryHelp(battery(0.5, false, false, 120)), "On battery, about 2 h left");
    EXPECT_EQ(OpenView::visibleTabs(false), (std::vector<NotchTab>{NotchTab::home}));
    EXPECT_EQ(OpenView::visibleTabs(true), (std::vector<NotchTab>{NotchTab::home, NotchTab::shelf}));

    ScreenInfo laptop{Rect{0, 0, 1512, 982}, Rect{0, 0, 1512, 950}, 32, Rect{0, 950, 663.5, 32},
                      Rect{848.5, 950, 663.5, 32}};
    const NotchGeometry notched(laptop, std::nullopt);
    // The gap is 16 more than the notch is wide, 185 + 16 = 201. On a display without a notch only
    // the 16 remain, and the header takes a height of 30 instead of the notch's 32.
    EXPECT_DOUBLE_EQ(OpenView::gapWidth(notched), 201);
    EXPECT_DOUBLE_EQ(OpenView::headerHeight(notched), 32);
    ScreenInfo plain{Rect{0, 0, 1512, 982}, Rect{0, 0, 1512, 958}, 0};
    const NotchGeometry island(plain, std::nullopt);
    EXPECT_DOUBLE_EQ(OpenView::gapWidth(island), 16);
    EXPECT_DOUBLE_EQ(OpenView::headerHeight(island), 30);
}

TEST(HomeRow, OverflowFadesAndArrows) {
    using HomeRow::arrows;
    using HomeRow::edgeFade;
    // The default row at medium in the 744 pt page of a 780 pt panel.
    const std::vector<double> row{290, 236, 250, 160, 176, 214};
    // The six cards add up to 1326, and five gaps of 10 bring that to 1376.
    EXPECT_DOUBLE_EQ(HomeRow::widthFrom(row, 0), 1376);
    EXPECT_TRUE(HomeRow::overflows(1376, 744));
    EXPECT_FALSE(HomeRow::overflows(536, 536));
    // One point of excess is tolerated, so a rounding difference doesn't switch on fades and
    // arrows for a row that really fits.
    EXPECT_FALSE(HomeRow::overflows(537, 536));
    EXPECT_TRUE(HomeRow::overflows(538, 536));

    EXPECT_EQ(edgeFade(row, 0, 744, true), (HomeRow::Fade{false, true}));
    // Two cards lie before this one, and from it on the row needs 250 + 160 + 176 + 214 + 30 =
    // 830, so both edges fade.
    EXPECT_EQ(edgeFade(row, 2, 744, true), (HomeRow::Fade{true, true}));
    // From the fourth card on, the rest (160 + 176 + 214 + 20 = 570) fits.
    EXPECT_EQ(edgeFade(row, 3, 744, true), (HomeRow::Fade{true, false}));
    // With the last argument false there are no fades at all, though this row is far too wide; the
    // arrows below follow the same rule.
    EXPECT_EQ(edgeFade(row, 0, 744, false), (HomeRow::Fade{}));

    // Arrows hold the index of the card they lead to, one before and one after the first card
    // shown. An empty side means no arrow there.
    EXPECT_EQ(arrows(row, 0, 744, true), (HomeRow::Arrows{std::nullopt, 1}));
    EXPECT_EQ(arrows(row, 2, 744, true), (HomeRow::Arrows{1, 3}));
    EXPECT_EQ(arrows(row, 3, 744, true), (HomeRow::Arrows{2, std::nullopt}));
    EXPECT_EQ(arrows(row, 0, 744, false), (HomeRow::Arrows{}));
    // A last card wider than the page keeps a trailing arrow that targets it again.
    const std::vector<double> wide{200, 900};
    EXPECT_EQ(arrows(wide, 1, 744, true), (HomeRow::Arrows{0, 1}));

    const std::vector<HomeWidget> ws{HomeWidget::media, HomeWidget::calendar};
    EXPECT_EQ(HomeRow::position(ws, std::nullopt), 0u);
    EXPECT_EQ(HomeRow::position(ws, HomeWidget::calendar), 1u);
    // A remembered card that is no longer in the row sends it back to the start, just as having
    // none does.
    EXPECT_EQ(HomeRow::position(ws, HomeWidget::timer), 0u);
}

TEST(HomeRow, ReorderHideAndTexts) {
    using W = HomeWidget;
    const std::vector<W> row{W::media, W::calendar, W::tasks};
    // The dragged card takes the target's old place. Moving forward it therefore ends up behind
    // the target, moving backward in front of it.
    EXPECT_EQ(HomeRow::reorder(row, W::media, W::tasks), (std::vector<W>{W::calendar, W::tasks, W::media}));
    EXPECT_EQ(HomeRow::reorder(row, W::tasks, W::media), (std::vector<W>{W::tasks, W::media, W::calendar}));
    // No result means there is nothing to change: no dragged card, a card dropped on itself, or
    // one that isn't in the row.
    EXPECT_FALSE(HomeRow::reorder(row, std::nullopt, W::tasks));
    EXPECT_FALSE(HomeRow::reorder(row, W::tasks, W::tasks));
    EXPECT_FALSE(HomeRow::reorder(row, W::timer, W::tasks));
    // Hiding removes every occurrence, so a duplicate can't keep a card visible. Hiding a card
    // that isn't there returns the row unchanged.
    EXPECT_EQ(HomeRow::hide({W::media, W::ai, W::media}, W::media), (std::vector<W>{W::ai}));
    EXPECT_EQ(HomeRow::hide(row, W::timer), row);
    EXPECT_EQ(HomeRow::payload(W::tasks), "vanto-widget:tasks");
    EXPECT_EQ(HomeRow::gripHelp(W::battery), "Drag to move Battery & sound. Right-click to change its size.");
}

// The row wakes only where the bar that moves furthest in a step changes its drawn height, one wake-up
// per device pixel it moves. What a wake-up draws holds until the next: the lead bar moves one device
// pixel, the others at most that much (two at a step's last wake-up, where they take their end
// heights), and after the last one the step ends as drawn, so its end needs no frame. At both device
// pixel ratios.
TEST(GlyphControls, MusicBarsWakeOnlyWhereTheLeadBarMovesAPixel) {
    for (const double scale : {1.0, 2.0}) {
        int wakes = 0, steps = 0;
        for (double t = 100; t < 110; t += MusicBars::Tween::duration, ++steps) {
            MusicBars::Tween tween;
            // Each step begins at the heights where the step before it ended, so consecutive steps
            // join without a jump.
            tween.from = MusicBars::bars(t - MusicBars::Tween::duration);
            tween.to = MusicBars::bars(t);
            auto drawn = [&](double e) { return tween.drawn(e, scale); };
            const int lead = tween.lead();
            for (int i = 0; i < 4; ++i)
                ASSERT_LE(std::abs(tween.to[i] - tween.from[i]), std::abs(tween.to[lead] - tween.from[lead]));
            std::array<int, 4> start, rest;
            for (int i = 0; i < 4; ++i) {
                // Heights in points become whole device pixels: 9.73 is 10 at scale 1 and 19 at
                // scale 2.
                start[i] = int(std::lround(tween.from[i] * scale));
                rest[i] = int(std::lround(tween.to[i] * scale));
            }
            const int leadPixels = std::abs(rest[lead] - start[lead]);
            int stepWakes = 0;
            double e = 0;
            auto before = start; // as the step before ended
            while (true) {
                const double next = tween.nextChange(e, scale);
                ASSERT_GE(next, e);
                const auto atWake = drawn(e);
                // A next change at or past the step's end means that no further wake-up belongs to
                // this step.
                const bool last = next >= MusicBars::Tween::duration;
                for (int i = 0; i < 4; ++i)
                    ASSERT_LE(std::abs(atWake[i] - before[i]), i == lead ? 1
                                                               : last    ? 2
                                                                         : 1)
                        << i << " at " << e;
                // Sampling finely between two wake-ups proves that nothing is missed by sleeping.
                // The upper bound is cut at the step's end, since later changes belong to the next
                // step.
                for (double probe = e; probe < std::min(next, MusicBars::Tween::duration); probe += 0.0005)
                    ASSERT_EQ(drawn(probe), atWake) << "something drawn moved between wake-ups at " << probe;
                if (last) {
                    EXPECT_EQ(atWake, rest);
                    break;
                }
                // The small push goes just past the moment of change; exactly on it, rounding
                // could still give the old height.
                e = next + 1e-7;
                EXPECT_NE(drawn(e)[lead], atWake[lead]) << "a wake-up that draws nothing new";
                before = atWake;
                ++stepWakes;
            }
            // The lead bar's travel limits the wake-ups: going from 6 to 12 pixels allows no more
            // than 6.
            EXPECT_LE(stepWakes, leadPixels) << t;
            wakes += stepWakes;
        }
        // Fewer than the four bars' own changes would ask for (about 4.6 and 8.5 a step); this row
        // wakes about 1.8 and 3.8 times.
        EXPECT_LT(double(wakes) / steps, scale == 1 ? 2.5 : 4.5) << scale;
    }
}
