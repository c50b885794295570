/*
 * Drives the window controller against a fake panel, fake screens and a fake queue, and checks the
 * panel's frame, mouse and keyboard state. Changes made to the model or the environment reach the
 * panel when the queue runs, while fit() can be called directly to test the sizing alone. Time
 * moves only through queue.advance(), so the delay before a shrink is tested without waiting. The
 * fixture gives the panel away as a unique_ptr and keeps a raw pointer for looking at it, which
 * owns nothing.
 */
#include <gtest/gtest.h>

#include "Model/Notch/NotchWindowController.h"
#include "NotchTestEnv.h"
#include "fakes/FakePanelWindow.h"
#include "fakes/FakeScreens.h"

using namespace vanto;
using namespace vanto::test;

namespace {

struct NotchWindowControllerTest : ::testing::Test {
    NotchTestEnv t;
    FakePanelWindow* panel = nullptr;
    // Declared after t so that it is destroyed first: the controller holds on to an environment
    // that belongs to t.
    std::unique_ptr<NotchWindowController> c;

    void SetUp() override {
        c = std::make_unique<NotchWindowController>(FakeScreens::notched(1), laptopGeometry(), 1, *t.env,
                                                    [this](NotchModel&) {
                                                        auto p = std::make_unique<FakePanelWindow>();
                                                        panel = p.get();
                                                        return p;
                                                    });
        t.queue.runUntilIdle();
    }
    NotchModel& model() { return c->model(); }
};

} // namespace

TEST_F(NotchWindowControllerTest, StartsFittedAroundTheClosedNotchAndShown) {
    // The frame is the envelope plus 80 in width and 26 in height: 185 by 32 gives 265 by 58, and
    // 780 by 210 gives 860 by 236 below. Both have their top edge at 982 and are centred on 756,
    // the left edge 623.5 coming out as 624.
    EXPECT_EQ(panel->frame(), (Rect{624, 924, 265, 58}));
    EXPECT_EQ(c->envelope(), (Size{185, 32}));
    EXPECT_TRUE(panel->visible);
    EXPECT_TRUE(panel->ignoresMouseEvents());
    EXPECT_EQ(panel->collectionBehavior(), 0x51u);
    EXPECT_EQ(c->frameFor({780, 210}), (Rect{326, 746, 860, 236}));
}

TEST_F(NotchWindowControllerTest, GrowsAtOnceAndShrinksOnceTheShapeHasSettled) {
    model().open();
    t.queue.runUntilIdle();
    EXPECT_EQ(c->envelope(), (Size{780, 210}));
    const auto framesBefore = panel->frames.size();

    model().close(); // 185 by 32
    t.queue.advance(Seconds(0.2));
    model().setHovering(true); // 197 by 35
    t.queue.advance(Seconds(0.2));
    model().setHovering(false); // 185 by 32 again
    // The delay counts from the last change of shape. By now 0.99 s have passed since the close
    // but 0.59 s since the hover ended, so nothing may have moved yet; 0.02 s more brings the one
    // shrink.
    t.queue.advance(Seconds(0.59));
    EXPECT_EQ(panel->frames.size(), framesBefore);
    t.queue.advance(Seconds(0.02));
    ASSERT_EQ(panel->frames.size(), framesBefore + 1);
    EXPECT_EQ(c->envelope(), (Size{185, 32}));
    EXPECT_EQ(panel->frame(), (Rect{624, 924, 265, 58}));
}

TEST_F(NotchWindowControllerTest, AGrowingChangeCancelsThePendingShrink) {
    c->fit({400, 82}, false);
    c->fit({185, 32}, false); // shrink armed
    t.queue.advance(Seconds(0.3));
    c->fit({400, 90}, false); // grows in height: at once, no shrink
    t.queue.advance(Seconds(1));
    EXPECT_EQ(c->envelope(), (Size{400, 90}));
}

TEST_F(NotchWindowControllerTest, WiderButLowerKeepsTheHeight) {
    c->fit({400, 82}, false);
    const auto frames = panel->frames.size();
    c->fit({500, 32}, false);
    // Each side grows on its own: the width goes to 500 at once, while the height stays at 82
    // although 32 was asked for.
    EXPECT_EQ(c->envelope(), (Size{500, 82}));
    EXPECT_EQ(panel->frames.size(), frames + 1);
    t.queue.advance(Seconds(2));
    EXPECT_EQ(panel->frames.size(), frames + 1); // no shrink was armed
    // With true as second argument a smaller size is taken at once, without the delay.
    c->fit({300, 32}, true);
    EXPECT_EQ(c->envelope(), (Size{300, 32}));
}

TEST_F(NotchWindowControllerTest, ClicksAndKeyboardFollowTheMode) {
    t.moment = NotchTestEnv::power();
    t.queue.runUntilIdle();
    EXPECT_FALSE(panel->ignoresMouseEvents());
    EXPECT_FALSE(panel->allowsKey());

    model().open();
    t.queue.runUntilIdle();
    EXPECT_FALSE(panel->ignoresMouseEvents());
    EXPECT_TRUE(panel->allowsKey());
    EXPECT_FALSE(panel->isKey()); // the home tab takes the keyboard only when a control needs it

    model().tab = NotchTab::shelf;
    t.queue.runUntilIdle();
    EXPECT_TRUE(panel->isKey());

    model().close();
    t.queue.runUntilIdle();
    EXPECT_TRUE(panel->ignoresMouseEvents());
    EXPECT_FALSE(panel->isKey());
    EXPECT_EQ(panel->resignKeyCalls, 1);
}

TEST_F(NotchWindowControllerTest, PasteGoesToTheShelfOnlyOnTheOpenShelfTab) {
    ASSERT_TRUE(panel->onPaste);
    EXPECT_FALSE(panel->onPaste());
    model().open(NotchTab::home);
    EXPECT_FALSE(panel->onPaste());
    model().tab = NotchTab::shelf;
    // The queue has not run since the tab changed, so the handler must read the model at the
    // moment of the paste.
    EXPECT_TRUE(panel->onPaste());
    EXPECT_EQ(t.pastes, 1);
}

TEST_F(NotchWindowControllerTest, HotRectTakesInTheWidenedShape) {
    EXPECT_EQ(c->hotRect(), (Rect{655.5, 946, 201, 36}));
    t.live = Live::timer; // 301 wide
    t.queue.runUntilIdle();
    const Rect hot = c->hotRect();
    EXPECT_EQ(hot.minX(), 756 - 150.5 - 2);
    EXPECT_EQ(hot.maxX(), 756 + 150.5 + 2);
    EXPECT_EQ(hot.maxY(), 984);
}

TEST_F(NotchWindowControllerTest, ADiscardedControllerIgnoresLateWork) {
    c->fit({400, 82}, false);
    c->fit({185, 32}, false);
    c->dropSubscriptions();
    c.reset();
    // Longer than the shrink delay, so work still queued for the destroyed controller comes due
    // here; reaching the end without a crash is the test.
    t.queue.advance(Seconds(1));
    SUCCEED();
}
