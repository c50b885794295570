/*
 * Puts the notch surface into named states, renders it offscreen and checks sizes, pixels and
 * child widgets. A scene's setup changes the environment's moment or live state, or opens the
 * model; build then settles the view so that its rectangles and contents can be read. Pixel
 * positions count device pixels, two to a point, while contentRect, surfaceRect and widget sizes
 * are in points. Alpha is inspected only on renders without a backdrop.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "NotchRender.h"
#include "UI/Controls/LevelBar.h"
#include "UI/Controls/Palette.h"
#include "UI/Controls/Snapshot.h"
#include "UI/Notch/BannerView.h"
#include "UI/Notch/HUDBesideNotch.h"
#include "UI/Notch/HomeView.h"
#include "UI/Notch/OpenView.h"

using namespace vanto;
using namespace vanto::test;
using namespace std::chrono_literals;

namespace {

struct Scene {
    const char* name;
    std::function<void(NotchScene&)> setup;
};

// The start is taken from the fake queue's clock, not the system's, so the meeting stays two
// minutes ahead however long the test runs. Without the join link the banner would have no action.
Moment meeting(NotchScene& s) {
    CalendarEvent e;
    e.id = "standup";
    e.title = "Design review";
    e.start = s.env.queue.now() + 2min;
    e.end = e.start + 30min;
    e.color = Palette::systemPurple();
    e.joinURL = "https://meet.example.com/abc";
    return Moment(Moment::Meeting{e});
}

Moment task() {
    TaskItem t;
    t.id = "t1";
    t.title = "Send the invoice";
    t.listName = "Work";
    t.color = Palette::systemOrange();
    return Moment(Moment::Task{t});
}

// Tests pick these entries by position: 0 is closed, 5 the volume level, 13 the task banner, 16
// and 17 the open panel. A new scene belongs at the end, or those numbers have to move with it.
const std::vector<Scene>& scenes() {
    static const std::vector<Scene> list = {
        {"closed", [](NotchScene&) {}},
        {"live-media", [](NotchScene& s) { s.env.live = Live::media; }},
        {"live-timer", [](NotchScene& s) { s.env.live = Live::timer; }},
        {"live-charging", [](NotchScene& s) { s.env.live = Live::charging; }},
        {"live-awake", [](NotchScene& s) { s.env.live = Live::awake; }},
        {"hud-volume",
         [](NotchScene& s) {
             s.env.moment = Moment(Moment::Volume{0.62, false});
         }},
        {"hud-muted",
         [](NotchScene& s) {
             s.env.moment = Moment(Moment::Volume{0.8, true});
         }},
        {"hud-brightness", [](NotchScene& s) { s.env.moment = Moment(Moment::Brightness{0.3}); }},
        {"banner-power",
         [](NotchScene& s) {
             s.env.moment =
                 Moment(Moment::Power{BatteryState{true, 0.62, true, true, false, std::nullopt, 48, false}});
         }},
        {"banner-low-battery",
         [](NotchScene& s) {
             s.env.moment = Moment(
                 Moment::LowBattery{BatteryState{true, 0.09, false, false, false, 14, std::nullopt, false}});
         }},
        {"banner-output",
         [](NotchScene& s) {
             s.env.moment =
                 Moment(Moment::Output{OutputDevice{7, "Studio Headphones", OutputDevice::Kind::airpodsPro}});
         }},
        {"banner-meeting", [](NotchScene& s) { s.env.moment = meeting(s); }},
        {"banner-track",
         [](NotchScene& s) {
             s.env.moment = Moment(Moment::TrackChange{"Midnight City", "M83"});
         }},
        {"banner-task", [](NotchScene& s) { s.env.moment = task(); }},
        {"banner-awake-ended",
         [](NotchScene& s) { s.env.moment = Moment(Moment::AwakeEnded{"Your computer can sleep again"}); }},
        {"banner-timer-done", [](NotchScene& s) { s.env.moment = Moment(Moment::TimerDone{}); }},
        {"open-home", [](NotchScene& s) { s.model->open(NotchTab::home); }},
        {"open-home-two",
         [](NotchScene& s) {
             // 290 for media, 236 for calendar and a gap of 10 make a row of 536;
             // ShapeSizesFollowTheMode expects this panel at 572, which is 36 more.
             s.env.prefs->widgets = std::vector<HomeWidget>{HomeWidget::media, HomeWidget::calendar};
             s.model->open(NotchTab::home);
         }},
        {"open-home-empty",
         [](NotchScene& s) {
             s.env.prefs->widgets = std::vector<HomeWidget>{};
             s.model->open(NotchTab::home);
         }},
        {"open-shelf", [](NotchScene& s) { s.model->open(NotchTab::shelf); }},
    };
    return list;
}

std::unique_ptr<NotchScene> build(const Scene& sc) {
    auto s = std::make_unique<NotchScene>();
    // setup has to come first: settle runs the work its changes left waiting and lays the view out
    // at the resulting size.
    sc.setup(*s);
    s->settle();
    return s;
}

} // namespace

// Every state of the surface, written as PNGs beside the build for looking at.
TEST(NotchRender, WritesEveryScene) {
    for (const Scene& sc : scenes()) {
        SCOPED_TRACE(sc.name);
        auto s = build(sc);
        const QImage img = s->render(true);
        // A failed assertion ends the whole test and leaves later scenes unwritten, while a wrong
        // width still lets the picture be saved.
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.width(), s->panelSize().width() * 2);
        saveRender(img, sc.name);
    }
}

// The live row (not a still picture) with its edge fade and paging arrows, paged once.
TEST(NotchRender, WritesTheLiveHomeRow) {
    NotchScene s;
    // The scene is put together by hand instead of through build, so the flag is already off when
    // the panel opens and is laid out.
    Snapshot::set(s.root.get(), false);
    s.model->open(NotchTab::home);
    s.settle();
    auto* home = s.root->findChild<HomeView*>();
    ASSERT_NE(home, nullptr);
    saveRender(s.render(true), "open-home-live");
    // Calendar is the second of six cards. One card now lies before it, and from it on the medium
    // widths add up to 1076, more than the 744 page, so both arrows are due.
    home->setFirst(HomeWidget::calendar, false);
    saveRender(s.render(true), "open-home-live-paged");
    EXPECT_TRUE(home->leadingArrow()->isVisible());
    EXPECT_TRUE(home->trailingArrow()->isVisible());
}

TEST(NotchRender, ClosedNotchIsTheBareShapeWithoutShadow) {
    auto s = build(scenes()[0]);
    const QImage img = s->render();
    // The bottom corners are rounded by 12 pt: the corner pixel is clear, a pixel 12 pt in is black.
    const int left = int(s->root->contentRect().left() * 2), bottom = 2 * 32 - 1;
    EXPECT_EQ(qAlpha(img.pixel(left + 1, bottom)), 0);
    EXPECT_TRUE(isSolidBlack(img.pixel(left + 24, bottom - 24)));
    EXPECT_TRUE(isSolidBlack(img.pixel(left + 24, bottom - 1)));
    // 185 pt wide at mid-height, 2 px a point.
    EXPECT_NEAR(blackRun(img, 32), 370, 2);
    // Nothing at all below the 32 pt shape: no shadow, no content.
    for (int y = 66; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(qAlpha(img.pixel(x, y)), 0) << x << "," << y;
}

TEST(NotchRender, LevelDisplayIs333Wide) {
    auto s = build(scenes()[5]);
    const QImage img = s->render();
    // Between the ears and the symbol, the row is the whole shape.
    EXPECT_NEAR(blackRun(img, 15), 666, 2);
    // Below the shape the shadow shows faintly.
    int shadowed = 0;
    // Row 68 is 2 pt below the 32 pt shape.
    for (int x = 0; x < img.width(); ++x)
        shadowed += qAlpha(img.pixel(x, 68)) > 0;
    EXPECT_GT(shadowed, 300);
}

TEST(NotchRender, ShapeSizesFollowTheMode) {
    struct Case {
        std::size_t scene;
        // Width leaves the ears out, and ears is the reach of one of them. A side beside the 185
        // pt notch counts twice: 185 + 2 * 40 = 265 for media, 185 + 2 * 74 = 333 for the level.
        double width, height, ears;
    };
    // Surface width is the shape plus an ear on each side.
    const Case cases[] = {{0, 185, 32, 6},  {1, 265, 32, 6},    {2, 301, 32, 6},
                          {3, 285, 32, 6},  {4, 293, 32, 6},    {5, 333, 32, 6},
                          {8, 400, 82, 14}, {16, 780, 210, 14}, {17, 572, 210, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(scenes()[c.scene].name);
        auto s = build(scenes()[c.scene]);
        EXPECT_DOUBLE_EQ(s->root->contentRect().width(), c.width);
        EXPECT_DOUBLE_EQ(s->root->contentRect().height(), c.height);
        EXPECT_DOUBLE_EQ(s->root->surfaceRect().width(), c.width + 2 * c.ears);
        // The shape hangs from the top, centred in the panel.
        EXPECT_DOUBLE_EQ(s->root->surfaceRect().center().x(), s->panelSize().width() / 2.0);
        EXPECT_EQ(s->root->surfaceRect().top(), 0);
    }
}

TEST(NotchRender, LevelSidesAre74Wide) {
    auto s = build(scenes()[5]);
    auto* hud = qobject_cast<HUDBesideNotch*>(s->root->content());
    ASSERT_NE(hud, nullptr);
    // The level bar is 48 wide, 14 in from the outer edge of the right side.
    auto* bar = hud->findChild<LevelBar*>();
    ASSERT_NE(bar, nullptr);
    const QRect r(bar->mapTo(hud, QPoint(0, 0)), bar->size());
    EXPECT_EQ(r.width(), 48);
    EXPECT_EQ(r.height(), 5);
    // QRect::right() is the last column inside the rectangle, hence the extra 1. Of the 74 pt
    // side, 48 of bar and 14 of padding leave 12, and half of that is the 6.
    EXPECT_EQ(hud->width() - r.right() - 1, 6 + 14);
    // The level runs white for 62 % of the bar.
    const QImage img = s->render();
    // Doubling turns points into device pixels, and 5 more reach the middle of the 10 px high bar.
    // The fill ends at 0.62 * 96, about pixel 59, so 40 lies inside it and 90 on the track.
    const QPoint c = hud->mapTo(s->root.get(), r.topLeft()) * 2 + QPoint(0, 5);
    EXPECT_EQ(qRed(img.pixel(c.x() + 40, c.y())), 255);
    EXPECT_LT(qRed(img.pixel(c.x() + 90, c.y())), 120);
}

TEST(NotchRender, BannerShowsItsTextsAndButtons) {
    auto s = build(scenes()[13]);
    auto* banner = qobject_cast<BannerView*>(s->root->content());
    ASSERT_NE(banner, nullptr);
    QStringList buttons;
    for (auto* b : banner->findChildren<QAbstractButton*>())
        buttons << b->text();
    EXPECT_EQ(buttons, (QStringList{"Snooze", "Done"}));
}

TEST(NotchRender, OpenPanelHeaderAndPage) {
    auto s = build(scenes()[16]);
    auto* open = qobject_cast<OpenView*>(s->root->content());
    ASSERT_NE(open, nullptr);
    const auto chips = open->chips();
    ASSERT_EQ(chips.size(), 2u);
    EXPECT_TRUE(chips[0]->selected());
    EXPECT_EQ(chips[1]->badge(), 3);
    // An open panel casts a shadow below the shape.
    const QImage img = s->render();
    // The probe sits in the middle column, 8 pt below the 210 pt panel.
    EXPECT_GT(qAlpha(img.pixel(img.width() / 2, 2 * (210 + 8))), 0);
}
