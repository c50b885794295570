/*
 * Drives a real notch manager with fake screens, pointer and panels and a hand-turned task queue,
 * so that hover, close and rebuild delays can be checked to within hundredths of a second. A test
 * sets the screens and settings first and then calls start(), which builds the manager and
 * delivers its first round of queued work. Moving the pointer delivers work already due without
 * letting time pass, while advance() moves the clock and lets delayed work fall due. Many checks
 * therefore come in pairs, one just before a delay ends and one just after. Coordinates grow
 * upwards, so the notch sits at the largest y of its display.
 */
#include <gtest/gtest.h>

#include "Model/Notch/NotchManager.h"
#include "NotchTestEnv.h"
#include "fakes/FakePanelWindow.h"
#include "fakes/FakePointerMonitor.h"
#include "fakes/FakeScreens.h"

using namespace vanto;
using namespace vanto::test;

namespace {

// Points on the laptop display (id 1, at x 0) and a 1920 by 1080 display beside it (id 2).
constexpr Point atNotch{756, 970};
// Inside the laptop display but clear of both the notch and the open panel, so a move here counts
// as leaving.
constexpr Point away{100, 500};
// The horizontal centre of display 2 when it starts at x 1512, and 15 below its top at 1080, so
// inside an island 24 or 32 high.
constexpr Point atIsland{1512 + 960, 1065};
// The open panel of the laptop covers x 366 to 1146 and y 772 to 982.
constexpr Point inPanel{500, 900};
// 366 - 362 = 4 outside, which still counts as being in the panel for an ordinary move.
constexpr Point nearPanel{362, 900};    // within 6 of its left edge
// 1170 - 1146 = 24, too far for an ordinary move but within the 30 allowed while content is
// dragged.
constexpr Point besidePanel{1170, 900}; // 24 beyond its right edge

struct NotchManagerTest : ::testing::Test {
    NotchTestEnv t;
    FakeScreens screens;
    FakePointerMonitor pointer;
    // Borrowed pointers, since the factory in start() hands each window over to the manager. The
    // entry goes when its window is destroyed, so a pointer kept from here must not be used after
    // a rebuild that drops the display.
    std::map<std::uint32_t, FakePanelWindow*> panels;
    // Copied out while the window is being destroyed, because nothing can be read from it
    // afterwards.
    struct Gone {
        bool closed;
        bool visible;
    };
    std::map<std::uint32_t, Gone> gone; // the last state of each destroyed window
    // Counts windows over the whole test, which lets a test show that a rebuild made no new one.
    int panelsMade = 0;
    // Declared last so that it is destroyed first: windows that go down with it still call
    // onDestroy, which writes to the two maps above.
    std::unique_ptr<NotchManager> manager;

    // One notched laptop display is the default. A test that wants other displays replaces the
    // list before start().
    void SetUp() override { screens.list = {FakeScreens::notched(1)}; }

    // Can be called again in the same test, as the loops over cases do; the assignment destroys
    // the previous manager before the new one is started.
    NotchManager& start() {
        manager = std::make_unique<NotchManager>(*t.env, screens, pointer, [this](NotchModel& m) {
            auto p = std::make_unique<FakePanelWindow>();
            panels[m.displayID] = p.get();
            // Comparing the raw pointer protects a newer window: if one with the same id has
            // already taken the entry, the end of the old window leaves it alone.
            p->onDestroy = [this, id = m.displayID, raw = p.get()](const FakePanelWindow& w) {
                gone[id] = {w.closed, w.visible};
                if (auto it = panels.find(id); it != panels.end() && it->second == raw) panels.erase(it);
            };
            ++panelsMade;
            return p;
        });
        manager->start();
        // Delivers what start() queued, so that tests begin from a settled state.
        t.queue.runUntilIdle();
        return *manager;
    }
    // Throws through at() when the display has no controller, so a missing display fails the test
    // instead of adding an entry.
    NotchModel& model(std::uint32_t id) { return manager->controllers().at(id)->model(); }
    void moveTo(Point p) {
        pointer.moveTo(p);
        // Runs what is due now without advancing the clock, so a hover or close armed by this move
        // is still pending on return.
        t.queue.runUntilIdle();
    }
    void advance(double s) { t.queue.advance(Seconds(s)); }
    std::vector<std::uint32_t> shown() const {
        std::vector<std::uint32_t> ids;
        for (const auto& [id, c] : manager->controllers())
            ids.push_back(id);
        return ids;
    }
};

} // namespace

// ---- Displays

TEST_F(NotchManagerTest, ChosenDisplaysFollowTheSettings) {
    using V = std::vector<std::uint32_t>;
    struct Case {
        const char* name;
        std::vector<ScreenDesc> list;
        // An index into list, not a display id: 1 in the second case picks display 3. Without a
        // value the first display in the list stands in, as the third case shows with display 2.
        std::optional<std::size_t> main;
        DisplayChoice display;
        bool islands;
        // In ascending order of id, whatever the order of the list: the case with displays 3 and 1
        // expects 1 and then 3.
        V ids;
    } cases[] = {
        {"notch: the notched one though not first",
         {FakeScreens::plain(2, 0, 1920, 1080), FakeScreens::notched(1, 1920)},
         std::nullopt,
         DisplayChoice::notch,
         false,
         {1}},
        {"notch: none notched, islands, focus display",
         {FakeScreens::plain(2, 0, 1920, 1080), FakeScreens::plain(3, 1920, 1920, 1080)},
         1,
         DisplayChoice::notch,
         true,
         {3}},
        {"notch: none notched, islands, no focus",
         {FakeScreens::plain(2, 0, 1920, 1080), FakeScreens::plain(3, 1920, 1920, 1080)},
         std::nullopt,
         DisplayChoice::notch,
         true,
         {2}},
        {"notch: none notched, no islands",
         {FakeScreens::plain(2, 0, 1920, 1080)},
         std::nullopt,
         DisplayChoice::notch,
         false,
         {}},
        {"main without notch, no islands",
         {FakeScreens::plain(2, 0, 1920, 1080), FakeScreens::notched(1, 1920)},
         std::nullopt,
         DisplayChoice::main,
         false,
         {}},
        {"main with islands",
         {FakeScreens::plain(2, 0, 1920, 1080), FakeScreens::notched(1, 1920)},
         std::nullopt,
         DisplayChoice::main,
         true,
         {2}},
        {"all with islands",
         {FakeScreens::plain(3, 0, 1920, 1080), FakeScreens::notched(1, 1920)},
         std::nullopt,
         DisplayChoice::all,
         true,
         {1, 3}},
        {"all, no islands, none notched",
         {FakeScreens::plain(2, 0, 1920, 1080)},
         std::nullopt,
         DisplayChoice::all,
         false,
         {}},
        {"two displays without a number: the first wins",
         {FakeScreens::plain(0, 0, 1920, 1080), FakeScreens::plain(0, 1920, 800, 600)},
         std::nullopt,
         DisplayChoice::all,
         true,
         {0}},
        {"no displays", {}, std::nullopt, DisplayChoice::all, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NotchManagerTest::TearDown();
        screens.list = c.list;
        screens.main = c.main;
        t.prefs->display = c.display;
        t.prefs->showOnNonNotchDisplays = c.islands;
        // Emptied so that the assertion below needs a fresh report. Even a start that chooses no
        // display has to report, with false.
        t.anyVisible.clear();
        start();
        EXPECT_EQ(shown(), c.ids);
        ASSERT_FALSE(t.anyVisible.empty());
        EXPECT_EQ(t.anyVisible.back(), !c.ids.empty());
    }
}

TEST_F(NotchManagerTest, IslandsTakeTheNotchSizeOrTheCompactLook) {
    screens.list = {FakeScreens::notched(1), FakeScreens::plain(2, 1512, 1920, 1080)};
    start();
    // The island borrows the 185 by 32 of the real notch and is centred on its own display: 1512 +
    // 960 - 92.5 = 2379.5, with its bottom at 1080 - 32 = 1048.
    EXPECT_EQ(model(2).geometry->notch, (Rect{2379.5, 1048, 185, 32}));

    screens.list = {FakeScreens::plain(2, 1512, 1920, 1080)};
    // Asked directly, without a rebuild: the size stays 185 by 32 although no notched display is
    // left in the list.
    EXPECT_EQ(manager->geometry(screens.list[0]).notch.size(), (Size{185, 32}));

    t.prefs->externalLook = ExternalLook::compact;
    // The compact island is 186 by 24, so x is 2472 - 93 = 2379 and y is 1080 - 24 = 1056. The new
    // look applies without running the queue.
    EXPECT_EQ(manager->geometry(screens.list[0]).notch, (Rect{2379, 1056, 186, 24}));
}

TEST_F(NotchManagerTest, ARebuildKeepsADisplaysStateAndRefitsItsPanel) {
    start();
    model(1).open(NotchTab::shelf);
    t.queue.runUntilIdle();
    NotchModel* before = &model(1);
    // Taken before the rebuild, as the check is that exactly one more frame is set even though the
    // geometry is unchanged.
    const auto frames = panels[1]->frames.size();
    manager->rebuild();
    // The same address means that the model was kept, not replaced by one with equal state.
    EXPECT_EQ(&model(1), before);
    EXPECT_TRUE(model(1).isOpen());
    EXPECT_EQ(model(1).tab(), NotchTab::shelf);
    EXPECT_EQ(panels[1]->frames.size(), frames + 1);
    EXPECT_EQ(panelsMade, 1);
}

TEST_F(NotchManagerTest, DisplayChangesRebuildAtOnceAndASecondLater) {
    start();
    screens.list = {FakeScreens::notched(1), FakeScreens::plain(2, 1512, 1920, 1080)};
    screens.change();
    EXPECT_EQ(shown(), (std::vector<std::uint32_t>{1, 2}));
    // The display set settles after the notification; the second pass catches it.
    screens.list = {FakeScreens::plain(2, 1512, 1920, 1080)};
    // Just short of the second pass. The advance of 0.02 below brings the total to 1.01 s, past
    // the one second it waits.
    advance(0.99);
    EXPECT_EQ(shown().size(), 2u);
    advance(0.02);
    EXPECT_EQ(shown(), (std::vector<std::uint32_t>{2}));
    // A display that disappears must have its panel closed and hidden before the window is
    // destroyed.
    ASSERT_EQ(gone.count(1), 1u);
    EXPECT_TRUE(gone[1].closed);
    EXPECT_FALSE(gone[1].visible);

    // Wake: once, a second later.
    screens.list = {FakeScreens::notched(1)};
    screens.wake();
    // Nothing is due yet, so the old display stays: waking has no immediate pass, unlike a display
    // change.
    t.queue.runUntilIdle();
    EXPECT_EQ(shown(), (std::vector<std::uint32_t>{2}));
    advance(1.0);
    EXPECT_EQ(shown(), (std::vector<std::uint32_t>{1}));
    EXPECT_FALSE(t.anyVisible.empty());
}

TEST_F(NotchManagerTest, SettingsRebuildOnTheNextTurnAndFullScreenFlagsApplyAtOnce) {
    screens.list = {FakeScreens::notched(1), FakeScreens::plain(2, 1512, 1920, 1080)};
    start();
    t.prefs->showOnNonNotchDisplays = false;
    // Still two, because the setting only queues the rebuild and the queue has not run yet.
    EXPECT_EQ(shown().size(), 2u);
    t.queue.runUntilIdle();
    EXPECT_EQ(shown(), (std::vector<std::uint32_t>{1}));

    EXPECT_EQ(panels[1]->collectionBehavior(), 0x51u);
    t.prefs->hideInFullScreen = false;
    // Checked without running the queue, which proves that the flag reaches the existing panel at
    // once. The two values differ in the bit 0x100 alone.
    EXPECT_EQ(panels[1]->collectionBehavior(), 0x151u);
}

TEST_F(NotchManagerTest, ASwitchOfWorkspaceClosesEveryPanel) {
    start();
    model(1).open();
    // The close happens inside the notification, with no delay and no turn of the queue.
    screens.switchSpace();
    EXPECT_FALSE(model(1).isOpen());
}

// ---- Commands

TEST_F(NotchManagerTest, ToggleOpensStickyWithATickAndClosesWhenShown) {
    start();
    manager->toggle();
    EXPECT_TRUE(model(1).isOpen());
    EXPECT_EQ(t.ticks, 1);
    EXPECT_EQ(manager->stickyOpen(), 1u);

    // The shown tab differs from the requested one, so this counts as a new opening and ticks
    // again.
    manager->toggle(NotchTab::shelf); // another tab: closes all, reopens on it
    EXPECT_TRUE(model(1).isOpen());
    EXPECT_EQ(model(1).tab(), NotchTab::shelf);
    EXPECT_EQ(t.ticks, 2);

    // This time the requested tab is the one showing, so the same call closes the panel.
    manager->toggle(NotchTab::shelf);
    EXPECT_FALSE(model(1).isOpen());
    manager->toggle();
    manager->toggle();
    EXPECT_FALSE(model(1).isOpen());
}

TEST_F(NotchManagerTest, OpenOnAnOpenPanelOnlySwitchesTheTab) {
    start();
    manager->open(NotchTab::home);
    EXPECT_TRUE(model(1).isOpen());
    EXPECT_EQ(t.ticks, 1);
    manager->open(NotchTab::shelf);
    EXPECT_EQ(model(1).tab(), NotchTab::shelf);
    // Switching the tab of an open panel gives no second tick.
    EXPECT_EQ(t.ticks, 1);
    manager->closeAll();
    EXPECT_FALSE(model(1).isOpen());
}

TEST_F(NotchManagerTest, PrimaryIsTheDisplayUnderThePointerElseTheLowestNumber) {
    screens.list = {FakeScreens::plain(7, 1512, 1920, 1080), FakeScreens::notched(3)};
    start();
    // Set without a move event, since primary() reads the pointer position when it is called.
    pointer.at = atIsland;
    EXPECT_EQ(manager->primary()->model().displayID, 7u);
    // The laptop spans 0 to 1512 and display 2 starts at 1512, so the shared edge must go to just
    // one of them.
    pointer.at = Point{1512, 10}; // a minimum edge belongs to the display
    EXPECT_EQ(manager->primary()->model().displayID, 7u);
    // On no display at all, so the lowest id wins: 3, although 7 comes first in the list.
    pointer.at = Point{-50, 10};
    EXPECT_EQ(manager->primary()->model().displayID, 3u);
}

TEST_F(NotchManagerTest, CommandsWithoutDisplaysDoNothingAndMenuDepthStaysAtZero) {
    screens.list = {};
    start();
    manager->toggle();
    manager->open(NotchTab::shelf);
    EXPECT_EQ(manager->primary(), nullptr);
    EXPECT_EQ(t.ticks, 0);
    // Lowering at zero must not go negative. If it reached -1, the two raises and one lower that
    // follow would end at 0 and not 1.
    manager->lowerMenuDepth();
    EXPECT_EQ(manager->menuDepth(), 0);
    manager->raiseMenuDepth();
    manager->raiseMenuDepth();
    manager->lowerMenuDepth();
    EXPECT_EQ(manager->menuDepth(), 1);
}

// ---- Pointer: hover

TEST_F(NotchManagerTest, HoverOpensAfterTheDelayWithAFloorOf20ms) {
    // Covers an ordinary delay, zero, a negative value and a long one; zero and -1 both wait 0.02
    // s.
    for (double delay : {0.12, 0.0, -1.0, 0.5}) {
        SCOPED_TRACE(delay);
        NotchManagerTest::TearDown();
        t.prefs->hoverDelay = delay;
        start();
        pointer.at = away;
        moveTo(atNotch);
        EXPECT_TRUE(model(1).hovering());
        // Hovering adds 12 to the width and 3 to the height of the 185 by 32 notch.
        EXPECT_EQ(model(1).shapeSize(), (Size{197, 35}));
        const double wait = std::max(delay, 0.02);
        // With a delay of 0.12 the checks fall at 0.115 and 0.125 s, and with -1 at 0.015 and
        // 0.025 s.
        advance(wait - 0.005);
        EXPECT_FALSE(model(1).isOpen());
        advance(0.01);
        EXPECT_TRUE(model(1).isOpen());
        EXPECT_EQ(t.ticks, 1);
        // An opening by hover is not sticky, so leaving the panel may close it without a visit
        // inside first.
        EXPECT_EQ(manager->stickyOpen(), std::nullopt);
        moveTo(away);
        model(1).close();
        t.ticks = 0;
    }
}

TEST_F(NotchManagerTest, PassingThroughFasterThanTheDelayNeverOpens) {
    start();
    moveTo(atNotch);
    advance(0.05);
    moveTo(away);
    EXPECT_FALSE(model(1).hovering());
    // Leaving drops the armed hover itself, which is why the further second changes nothing.
    EXPECT_FALSE(manager->hoverPending());
    advance(1);
    EXPECT_FALSE(model(1).isOpen());
}

TEST_F(NotchManagerTest, AHoverArmedForOneDisplayLapsesWhenThePointerMovesToAnother) {
    screens.list = {FakeScreens::notched(1), FakeScreens::plain(2, 1512, 1920, 1080)};
    start();
    moveTo(atNotch);
    moveTo(atIsland); // straight into the other notch: the first hover stays armed
    EXPECT_TRUE(manager->hoverPending());
    // The hover that falls due belongs to display 1 and finds the pointer elsewhere, so it opens
    // nothing there. Display 2 has not armed one of its own yet.
    advance(0.2);
    EXPECT_FALSE(model(1).isOpen());
    EXPECT_FALSE(model(2).isOpen());
    // With nothing pending any more, another move event, even of one point, arms the hover for
    // display 2.
    moveTo(Point{atIsland.x + 1, atIsland.y});
    advance(0.2);
    EXPECT_TRUE(model(2).isOpen());
}

TEST_F(NotchManagerTest, AWidenedLiveShapeCountsAsTheNotch) {
    start();
    t.live = Live::timer; // 301 wide: x 605.5 to 906.5
    t.queue.runUntilIdle();
    // The shape starts at 756 - 150.5 = 605.5, so 604 is 1.5 outside it.
    moveTo(Point{604, 960}); // outside the padded notch, within 2 of the shape
    EXPECT_TRUE(model(1).hovering());
    EXPECT_TRUE(manager->pointerOverNotch());
    // Hovering has widened the shape to 309, so its left edge is now 601.5 and 598 lies 3.5
    // outside, more than the 2 allowed.
    moveTo(Point{598, 960}); // beyond the hovered shape too
    EXPECT_FALSE(model(1).hovering());
}

TEST_F(NotchManagerTest, TheTopPixelRowCountsAsAtTheNotch) {
    start();
    moveTo(Point{756.5, 981.5});
    EXPECT_TRUE(model(1).hovering());
}

// ---- Pointer: closing

TEST_F(NotchManagerTest, LeavingAnOpenPanelClosesIt018sLater) {
    start();
    moveTo(atNotch);
    advance(0.2);
    ASSERT_TRUE(model(1).isOpen());
    moveTo(nearPanel); // still within 6 points
    EXPECT_FALSE(manager->closePending());
    moveTo(besidePanel);
    EXPECT_TRUE(manager->closePending());
    advance(0.1);
    // [skip]
    moveTo(inPanel); // back in: the close is cancelled
    advance(0.5);
    EXPECT_TRUE(model(1).isOpen());
    moveTo(besidePanel);
    // The cancelled close leaves nothing behind: the 0.1 s spent outside earlier does not count,
    // and the new close takes its full 0.18 s.
    advance(0.17);
    EXPECT_TRUE(model(1).isOpen());
    advance(0.02);
    EXPECT_FALSE(model(1).isOpen());
}

TEST_F(NotchManagerTest, AStickyPanelStaysUntilThePointerHasBeenInsideOnce) {
    start();
    pointer.at = away;
    manager->toggle();
    // The pointer is outside from the start, so without the sticky mark this move would arm a
    // close and the panel would be gone long before 5 s.
    moveTo(away);
    advance(5);
    EXPECT_TRUE(model(1).isOpen());
    moveTo(inPanel);
    // The first move inside ends the sticky state, and from here the panel closes like one opened
    // by hover.
    EXPECT_EQ(manager->stickyOpen(), std::nullopt);
    moveTo(away);
    advance(0.18);
    EXPECT_FALSE(model(1).isOpen());
}

TEST_F(NotchManagerTest, APressOutsideClosesAtOnceUnlessAMenuIsUp) {
    start();
    pointer.at = away;
    manager->toggle();
    manager->raiseMenuDepth();
    // With a menu up, a press outside may belong to that menu, so it must not close the panel.
    pointer.pressLeft();
    pointer.releaseLeft();
    EXPECT_TRUE(model(1).isOpen());
    manager->lowerMenuDepth();
    pointer.pressRight();
    // Closed within the press itself, even though the pointer has never been inside the sticky
    // panel.
    EXPECT_FALSE(model(1).isOpen());
    EXPECT_EQ(manager->stickyOpen(), std::nullopt);
}

TEST_F(NotchManagerTest, ACloseWaitsWhileAMenuIsUpRetryingEvery04s) {
    start();
    moveTo(atNotch);
    advance(0.2);
    ASSERT_TRUE(model(1).isOpen());
    manager->raiseMenuDepth();
    moveTo(away);
    // The close falls due here at 0.18 s, finds the menu up and tries again at 0.58 s and then at
    // 0.98 s.
    advance(0.18);
    EXPECT_TRUE(model(1).isOpen());
    advance(0.4);
    EXPECT_TRUE(model(1).isOpen());
    manager->lowerMenuDepth();
    // Lowering the menu depth does not bring the next try forward: 0.58 + 0.39 = 0.97 s is still
    // too early, and the last 0.02 s passes 0.98.
    advance(0.39);
    EXPECT_TRUE(model(1).isOpen());
    advance(0.02);
    EXPECT_FALSE(model(1).isOpen());
}

TEST_F(NotchManagerTest, APendingCloseIsNeverReplaced) {
    screens.list = {FakeScreens::notched(1), FakeScreens::plain(2, 1512, 1920, 1080)};
    start();
    pointer.at = away;
    model(1).open();
    model(2).open();
    moveTo(away); // arms the close for the first display only
    advance(0.18);
    EXPECT_FALSE(model(1).isOpen());
    EXPECT_TRUE(model(2).isOpen());
    // The first close has run, so this move can arm one for the second display.
    moveTo(Point{away.x + 1, away.y});
    advance(0.18);
    EXPECT_FALSE(model(2).isOpen());
}

// ---- Pointer: click gesture, pause

TEST_F(NotchManagerTest, ClickGestureOpensOnALeftPressFromElsewhereOnly) {
    t.prefs->gesture = OpenGesture::click;
    start();
    moveTo(atNotch);
    // Under the click gesture, being at the notch does not even show the hover shape.
    EXPECT_FALSE(model(1).hovering());
    advance(1);
    EXPECT_FALSE(model(1).isOpen());
    pointer.pressRight();
    EXPECT_FALSE(model(1).isOpen());
    pointer.pressLeft(false); // reached one of our own windows
    pointer.releaseLeft(false);
    EXPECT_FALSE(model(1).isOpen());
    pointer.pressLeft();
    // Opens within the press, without the hover delay.
    EXPECT_TRUE(model(1).isOpen());
    EXPECT_EQ(t.ticks, 1);
    EXPECT_EQ(manager->stickyOpen(), std::nullopt);
}

TEST_F(NotchManagerTest, PausedIgnoresThePointerButADueCloseStillCloses) {
    t.prefs->gesture = OpenGesture::click;
    start();
    manager->paused = true;
    pointer.at = atNotch;
    pointer.pressLeft();
    EXPECT_FALSE(model(1).isOpen());
    manager->paused = false;
    t.prefs->gesture = OpenGesture::hover;
    // With the button still down, the move below would be a plain drag, which does not arm a
    // hover.
    pointer.releaseLeft();
    moveTo(atNotch);
    manager->paused = true;
    advance(0.2);
    EXPECT_FALSE(model(1).isOpen()); // the hover that came due did nothing

    manager->paused = false;
    model(1).open();
    moveTo(away);
    // Paused after the close was armed. Unlike the hover above, a close still does its work when
    // it falls due.
    manager->paused = true;
    advance(0.2);
    EXPECT_FALSE(model(1).isOpen());
}

// ---- Pointer: drags

TEST_F(NotchManagerTest, ADragFromThePanelKeepsItOpenAndClosesAfterTheDrop) {
    start();
    moveTo(atNotch);
    advance(0.2);
    ASSERT_TRUE(model(1).isOpen());
    pointer.at = inPanel;
    pointer.pressLeft();
    // Marks the drag as one that carries content; a press and a move alone are not treated that
    // way.
    pointer.beginContentDrag(); // a shelf item leaves the panel
    moveTo(away);
    advance(1);
    EXPECT_TRUE(model(1).isOpen());
    pointer.releaseLeft();
    // The drop starts the close: 0.29 s is just short of the 0.3 s it waits, and 0.31 s is past
    // it.
    advance(0.29);
    EXPECT_TRUE(model(1).isOpen());
    advance(0.02);
    EXPECT_FALSE(model(1).isOpen());
}

TEST_F(NotchManagerTest, ContentDraggedToTheNotchOpensTheShelf) {
    start();
    pointer.at = away;
    pointer.pressLeft();
    pointer.beginContentDrag();
    moveTo(Point{625, 935}); // 38.5 beside the notch, 15 below it: in the drag zone
    // Opens on the move itself, with no hover delay, and on the shelf, where the content can be
    // dropped.
    EXPECT_TRUE(model(1).isOpen());
    EXPECT_EQ(model(1).tab(), NotchTab::shelf);
    EXPECT_EQ(t.ticks, 1);
    moveTo(Point{1170, 900}); // within 30 of the panel
    EXPECT_FALSE(manager->closePending());
    // 1180 - 1146 = 34, beyond the 30 allowed during a drag, so a close is armed. It waits 0.35 s,
    // against 0.18 s for an ordinary move.
    moveTo(Point{1180, 900});
    advance(0.34);
    EXPECT_TRUE(model(1).isOpen());
    advance(0.02);
    EXPECT_FALSE(model(1).isOpen());
}

TEST_F(NotchManagerTest, ContentDroppedOutsideThePanelClosesIt025sLater) {
    start();
    pointer.at = away;
    pointer.pressLeft();
    pointer.beginContentDrag();
    moveTo(atNotch);
    ASSERT_TRUE(model(1).isOpen());
    // At 24 from the panel no close is armed by the move, so the drop that follows is what starts
    // the 0.25 s.
    moveTo(besidePanel);
    pointer.releaseLeft();
    advance(0.24);
    EXPECT_TRUE(model(1).isOpen());
    advance(0.02);
    EXPECT_FALSE(model(1).isOpen());
}

TEST_F(NotchManagerTest, WithoutOpenOnDragContentHoversOpenWithTheButtonDown) {
    t.prefs->shelfOpenOnDrag = false;
    start();
    pointer.at = away;
    pointer.pressLeft();
    pointer.beginContentDrag();
    moveTo(atNotch);
    EXPECT_FALSE(model(1).isOpen());
    // The content is treated like an ordinary pointer, so it waits for the hover delay and opens
    // the home tab.
    advance(0.13);
    EXPECT_TRUE(model(1).isOpen());
    EXPECT_EQ(model(1).tab(), NotchTab::home);
}

TEST_F(NotchManagerTest, APlainDragNeverCountsAsContent) {
    start();
    pointer.at = away;
    pointer.pressLeft();
    moveTo(atNotch); // selecting text, moving a window
    advance(0.2);
    EXPECT_FALSE(model(1).isOpen());
    // A second move shows that the refusal is not a matter of the first event only; nothing is
    // armed while the button is down.
    moveTo(Point{atNotch.x + 1, atNotch.y});
    advance(0.2);
    EXPECT_FALSE(model(1).isOpen());
    pointer.releaseLeft();
    moveTo(atNotch);
    advance(0.13);
    EXPECT_TRUE(model(1).isOpen());
}

TEST_F(NotchManagerTest, PointerOverNotchCoversTheOpenPanel) {
    start();
    pointer.at = inPanel;
    // The point is far below the notch, so it counts only once the panel covers it.
    EXPECT_FALSE(manager->pointerOverNotch());
    manager->toggle();
    EXPECT_TRUE(manager->pointerOverNotch());
    pointer.at = away;
    EXPECT_FALSE(manager->pointerOverNotch());
    screens.list = {};
    manager->rebuild();
    pointer.at = atNotch;
    EXPECT_FALSE(manager->pointerOverNotch());
}

TEST_F(NotchManagerTest, WorkForADiscardedDisplayDoesNothing) {
    start();
    moveTo(atNotch);
    screens.list = {};
    // The hover is still armed when its display goes. When it falls due it must cope with finding
    // no controller.
    manager->rebuild();
    advance(1);
    EXPECT_TRUE(shown().empty());
    manager.reset();
    // Work still queued must not touch the destroyed manager, so reaching the end is the whole
    // check.
    advance(1);
    SUCCEED();
}
