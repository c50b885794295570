/*
 * Checks the notch model alone, with no window or manager: which mode it shows, what size and
 * radii follow from that, and when changes are published. Moments, live activities and settings
 * enter through the test environment and reach the model on a later turn of the queue, so most
 * tests set a value, run the queue and then look. Calls on the model itself, such as open, close
 * and setHovering, take effect at once. Several tests check both sides of that difference.
 */
#include <gtest/gtest.h>

#include "NotchTestEnv.h"

using namespace vanto;
using namespace vanto::test;

namespace {

struct NotchModelTest : ::testing::Test {
    NotchTestEnv t;
    // Runs the queue after construction, so that first deliveries are done before a test starts
    // counting or comparing.
    std::unique_ptr<NotchModel> make(NotchGeometry g = laptopGeometry()) {
        auto m = std::make_unique<NotchModel>(1, g, *t.env);
        t.queue.runUntilIdle();
        return m;
    }
};

// One row of the shape table: the inputs come first, then the size and the two radii expected from
// them.
struct ShapeCase {
    const char* name;
    std::optional<Moment> moment;
    Live live;
    bool hovering;
    bool open;
    Size size;
    double ear;
    double bottom;
};

} // namespace

// Hovering adds 12 by 3 to the closed notch and 8 in width to a live activity, and leaves a level
// display or banner as it is. The widths build on the notch: media is 185 + 80 = 265 and the timer
// is 185 + 116 = 301.
TEST_F(NotchModelTest, ShapeSizeAndRadiiForEveryMode) {
    const ShapeCase cases[] = {
        {"closed", std::nullopt, Live::none, false, false, {185, 32}, 6, 12},
        {"closed hovering", std::nullopt, Live::none, true, false, {197, 35}, 6, 12},
        {"hud", NotchTestEnv::volume(0.5), Live::none, false, false, {333, 32}, 6, 12},
        {"hud hovering", NotchTestEnv::volume(0.5), Live::none, true, false, {333, 32}, 6, 12},
        {"banner", NotchTestEnv::power(), Live::none, false, false, {400, 82}, 14, 20},
        {"banner hovering", NotchTestEnv::power(), Live::none, true, false, {400, 82}, 14, 20},
        {"media", std::nullopt, Live::media, false, false, {265, 32}, 6, 12},
        {"media hovering", std::nullopt, Live::media, true, false, {273, 32}, 6, 12},
        {"timer", std::nullopt, Live::timer, false, false, {301, 32}, 6, 12},
        {"timer hovering", std::nullopt, Live::timer, true, false, {309, 32}, 6, 12},
        {"charging", std::nullopt, Live::charging, false, false, {285, 32}, 6, 12},
        {"charging hovering", std::nullopt, Live::charging, true, false, {293, 32}, 6, 12},
        {"awake", std::nullopt, Live::awake, false, false, {293, 32}, 6, 12},
        {"awake hovering", std::nullopt, Live::awake, true, false, {301, 32}, 6, 12},
        {"open", std::nullopt, Live::none, false, true, {780, 210}, 14, 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh environment for each case keeps a moment or live activity from leaking into the
        // next one.
        NotchTestEnv env;
        NotchModel m(1, laptopGeometry(), *env.env);
        env.live = c.live;
        // Opened before the moment is set, because open() dismisses the current moment; in the
        // other order a case with both would lose it.
        if (c.open) m.open();
        env.moment = c.moment;
        m.setHovering(c.hovering);
        // Delivers the live activity and the moment, which the model has not seen until now.
        env.queue.runUntilIdle();
        EXPECT_EQ(m.shapeSize(), c.size);
        EXPECT_EQ(m.earRadius(), c.ear);
        EXPECT_EQ(m.bottomRadius(), c.bottom);
    }
}

TEST_F(NotchModelTest, ModeFollowsOpenThenMomentThenLive) {
    auto m = make();
    EXPECT_EQ(m->mode(), NotchMode::closed());
    t.live = Live::media;
    t.queue.runUntilIdle();
    EXPECT_EQ(m->mode(), NotchMode::liveActivity(Live::media));
    // A banner wins over a live activity that starts meanwhile, until the moment ends.
    t.moment = NotchTestEnv::power();
    // Set in the same turn as the moment, so the model gets both and must choose between them.
    t.live = Live::timer;
    t.queue.runUntilIdle();
    EXPECT_EQ(m->mode(), NotchMode::banner(NotchTestEnv::power()));
    t.moment = std::nullopt;
    t.queue.runUntilIdle();
    // The timer that started under the banner shows as soon as the moment ends, so the model must
    // keep track of it while it is hidden.
    EXPECT_EQ(m->mode(), NotchMode::liveActivity(Live::timer));
    // Opening dismisses the moment; a moment raised while open leaves the panel open.
    t.moment = NotchTestEnv::volume(0.3);
    t.queue.runUntilIdle();
    EXPECT_EQ(m->mode().kind, NotchMode::Kind::hud);
    m->open();
    EXPECT_EQ(t.dismissals, 1);
    EXPECT_FALSE(t.moment().has_value());
    t.moment = NotchTestEnv::volume(0.4);
    t.queue.runUntilIdle();
    EXPECT_EQ(m->mode(), NotchMode::open());
}

TEST_F(NotchModelTest, DerivedValuesPublishOnlyWhenTheyChange) {
    auto m = make();
    // Starting from zero works because changes() reports later values and not the current one.
    int modes = 0, sizes = 0, geometries = 0;
    auto s1 = m->mode.changes([&](const NotchMode&) { ++modes; });
    auto s2 = m->shapeSize.changes([&](const Size&) { ++sizes; });
    auto s3 = m->geometry.changes([&](const NotchGeometry&) { ++geometries; });

    t.moment = NotchTestEnv::volume(0.3);
    t.queue.runUntilIdle();
    // The level display changes the mode and also the width, from 185 to 333, so each counter
    // moves once.
    EXPECT_EQ(modes, 1);
    EXPECT_EQ(sizes, 1);
    // A new level is a new mode of the same size.
    t.moment = NotchTestEnv::volume(0.6);
    t.queue.runUntilIdle();
    EXPECT_EQ(modes, 2);
    EXPECT_EQ(sizes, 1);
    // An equal geometry publishes itself again and nothing derived.
    m->setGeometry(laptopGeometry());
    EXPECT_EQ(geometries, 1);
    EXPECT_EQ(modes, 2);
    EXPECT_EQ(sizes, 1);
    // Hovering in the level display changes nothing.
    m->setHovering(true);
    // A level display is 333 by 32 with or without hover, so there is no new size to publish.
    EXPECT_EQ(sizes, 1);
}

TEST_F(NotchModelTest, DeliveriesWaitForALaterTurnAndStopWithTheModel) {
    auto m = make();
    t.moment = NotchTestEnv::power();
    EXPECT_EQ(m->mode(), NotchMode::closed());
    t.queue.runUntilIdle();
    EXPECT_EQ(m->mode().kind, NotchMode::Kind::banner);
    t.moment = std::nullopt;
    // Destroyed while a delivery is still queued, so that delivery must not reach into the old
    // model.
    m.reset();
    t.queue.runUntilIdle(); // the pending delivery finds no model
    SUCCEED();
}

TEST_F(NotchModelTest, OpeningAndTabs) {
    auto m = make();
    // Chosen before opening: open() without a tab keeps the current one.
    m->tab = NotchTab::shelf;
    m->open();
    EXPECT_EQ(m->tab(), NotchTab::shelf);
    EXPECT_TRUE(m->isOpen());
    EXPECT_FALSE(m->hovering());

    // On an open notch only the tab switches; the moment stays.
    t.moment = NotchTestEnv::power();
    m->open(NotchTab::home);
    EXPECT_EQ(m->tab(), NotchTab::home);
    EXPECT_TRUE(t.moment().has_value());
    // The single dismissal comes from the first open(), which dismisses even when no moment is up.
    // The second call finds the notch open and skips it.
    EXPECT_EQ(t.dismissals, 1);

    m->dropTargeted = true;
    m->close();
    EXPECT_FALSE(m->isOpen());
    // A panel that closes can no longer be a drop target, so the mark must not outlive it.
    EXPECT_FALSE(m->dropTargeted());

    // Closing a closed notch publishes nothing and leaves drop targeting alone.
    int published = 0;
    auto s = m->isOpen.changes([&](bool) { ++published; });
    m->dropTargeted = true;
    m->close();
    EXPECT_EQ(published, 0);
    // Still set, because close() on a closed notch returns without touching any state.
    EXPECT_TRUE(m->dropTargeted());
}

TEST_F(NotchModelTest, TurningTheShelfOffLeavesTheShelfTabOnALaterTurn) {
    auto m = make();
    m->tab = NotchTab::shelf;
    t.prefs->shelfEnabled = false;
    // Unchanged until the queue runs, as settings are delivered on a later turn.
    EXPECT_EQ(m->tab(), NotchTab::shelf);
    t.queue.runUntilIdle();
    EXPECT_EQ(m->tab(), NotchTab::home);
    t.prefs->shelfEnabled = true;
    t.queue.runUntilIdle();
    // Turning the shelf back on does not bring back the tab that was left.
    EXPECT_EQ(m->tab(), NotchTab::home);
}

TEST_F(NotchModelTest, OpenWidthFollowsTheHomeRow) {
    auto m = make();
    m->open();
    struct {
        std::vector<HomeWidget> row;
        // 560 is the least width. Media and calendar need 536 plus 36 around the row, which gives
        // 572.
        double width;
    } rows[] = {
        {{}, 560},
        {{HomeWidget::media}, 560},
        {{HomeWidget::media, HomeWidget::calendar}, 572},
    };
    for (const auto& r : rows) {
        t.prefs->widgets = r.row;
        t.queue.runUntilIdle();
        EXPECT_EQ(m->shapeSize(), (Size{r.width, 210}));
    }
}

TEST_F(NotchModelTest, BannerAndIslandSizesFollowTheNotch) {
    ScreenInfo wide{Rect{0, 0, 1920, 1080}, Rect{0, 0, 1920, 1056}, 0};
    auto banner = make(NotchGeometry(wide, Size{250, 32}));
    t.moment = NotchTestEnv::power();
    t.queue.runUntilIdle();
    // A notch 65 wider than the laptop's makes the banner only 40 wider, 440 against 400; the
    // height stays at 82.
    EXPECT_EQ(banner->shapeSize(), (Size{440, 82}));

    // Ended first, so that the next model starts closed and does not show the banner.
    t.moment = std::nullopt;
    auto island = make(NotchGeometry(wide, std::nullopt));
    EXPECT_EQ(island->shapeSize(), (Size{186, 24}));
    EXPECT_EQ(island->bottomRadius(), 10);
    island->setHovering(true);
    // The same 12 by 3 as on a real notch: 186 + 12 and 24 + 3.
    EXPECT_EQ(island->shapeSize(), (Size{198, 27}));
    island->setHovering(false);
    t.live = Live::media;
    t.queue.runUntilIdle();
    // Media adds 64 to the island, less than the 80 it adds to the notch that is 32 high.
    EXPECT_EQ(island->shapeSize(), (Size{250, 24}));
}

TEST(NotchTab, RawStrings) {
    EXPECT_EQ(rawValue(NotchTab::home), "home");
    EXPECT_EQ(fromRaw<NotchTab>("shelf"), NotchTab::shelf);
    // Raw values are matched with regard to case, and an unknown string gives no value instead of
    // a default.
    EXPECT_EQ(fromRaw<NotchTab>("Shelf"), std::nullopt);
}

TEST_F(NotchModelTest, OtherRowWidthChangesRecomputeOnALaterTurn) {
    // Declared before the model so that they outlive it: the functions below refer to both, and
    // the model calls them.
    Published<int> accounts{1};
    double extra = 0;
    t.env->contentWidth = [&](const std::vector<HomeWidget>& row) { return mediumRowWidth(row) + extra; };
    t.env->observeRowWidth = [&](std::function<void()> changed) {
        return accounts.changes([changed](int) { changed(); });
    };
    t.prefs->widgets = std::vector<HomeWidget>{HomeWidget::media, HomeWidget::ai};
    auto m = make();
    m->open();
    EXPECT_EQ(m->shapeSize().width, 560); // 510 + 36
    // Changing this alone tells nobody; the model hears of it through the change of accounts on
    // the next line.
    extra = 200; // a second account widens the AI card
    accounts = 2;
    // The notification only queues the new calculation, so the old width still holds here.
    EXPECT_EQ(m->shapeSize().width, 560);
    t.queue.runUntilIdle();
    // 510 + 200 + 36 = 746. Before, 510 + 36 = 546 was under the least width and gave 560.
    EXPECT_EQ(m->shapeSize().width, 746);
}
