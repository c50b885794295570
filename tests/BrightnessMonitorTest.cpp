/*
 * Tests how BrightnessMonitor steps the backlight and how it notices changes made by the system. A
 * step writes and reports straight away, while a system key leads to delayed readings, so those
 * tests move the fake queue's clock. Everything passed to onChange is collected in the rig and
 * compared with the backlight's level or writes.
 */
#include <gtest/gtest.h>
#include <vector>

#include "Model/Services/BrightnessMonitor.h"
#include "fakes/FakeBacklight.h"
#include "fakes/FakeKeyTap.h"
#include "fakes/FakeMainQueue.h"

using namespace vanto;
using namespace vanto::test;

namespace {
// The monitor is built from the three fakes, so they must be declared before it. The callback
// captures this, so a Rig must not be copied or moved.
struct Rig {
    FakeMainQueue queue;
    FakeBacklight backlight;
    FakeKeyTap keys;
    BrightnessMonitor monitor{backlight, keys, queue};
    std::vector<double> reports;
    Rig() {
        monitor.onChange = [this](double v) { reports.push_back(v); };
    }
};
} // namespace

TEST(BrightnessMonitor, StepsSnapToTheGridAndReportEveryStep) {
    struct Case {
        float from;
        bool up, fine;
        double to;
    };
    // A step lands on a grid instead of adding a fixed amount: from 0.30 a normal step goes up to
    // 0.375 or down to 0.25, and a fine step up goes to 0.3125. At 1.0 and 0.0 the level stays
    // put.
    const Case cases[] = {
        {0.97f, true, false, 1.0},   {0.02f, false, false, 0.0},  {0.30f, true, false, 0.375},
        {0.30f, false, false, 0.25}, {0.30f, true, true, 0.3125}, {1.0f, true, false, 1.0},
        {0.0f, false, true, 0.0},
    };
    for (const auto& c : cases) {
        Rig r;
        r.backlight.level = c.from;
        r.monitor.start();
        r.monitor.step(c.up, c.fine);
        // This holds at the limits too: a step that cannot move the level still writes and reports
        // it once.
        ASSERT_EQ(r.backlight.writes.size(), 1u) << c.from;
        EXPECT_FLOAT_EQ(r.backlight.writes[0], float(c.to)) << c.from;
        // Exact comparison works because the expected values are all binary fractions, which
        // survive the trip through float unchanged.
        EXPECT_EQ(r.reports, (std::vector<double>{c.to})) << c.from;
        EXPECT_EQ(r.monitor.last(), c.to);
    }
}

TEST(BrightnessMonitor, StepDoesNothingWithoutReadSetOrDisplay) {
    // The plus sign turns each lambda into a plain function pointer; without it the four would
    // have different types and could not share one list.
    for (auto change :
         {+[](FakeBacklight& b) { b.readable = false; }, +[](FakeBacklight& b) { b.settable = false; },
          +[](FakeBacklight& b) { b.display.reset(); }, +[](FakeBacklight& b) { b.level.reset(); }}) {
        Rig r;
        change(r.backlight);
        r.monitor.start();
        r.monitor.step(true, false);
        EXPECT_TRUE(r.backlight.writes.empty());
        EXPECT_TRUE(r.reports.empty());
    }
}

TEST(BrightnessMonitor, SystemKeysAreReadAgainTwiceWithTheThreshold) {
    Rig r;
    r.monitor.start();
    EXPECT_EQ(r.monitor.last(), 0.5);
    r.backlight.level = 0.5005f; // not more than 0.001 from the last reading
    r.keys.systemBrightnessKey();
    // Long enough for the first check and too short for the second, which the next advance of 0.19
    // s brings in.
    r.queue.advance(Seconds(0.06));
    EXPECT_TRUE(r.reports.empty());
    r.backlight.level = 0.5625f; // the system got there between the two checks
    r.queue.advance(Seconds(0.19));
    ASSERT_EQ(r.reports.size(), 1u);
    EXPECT_NEAR(r.reports[0], 0.5625, 1e-6);

    // A press and its release each schedule two checks; the level moved once, so once reported.
    r.keys.systemBrightnessKey();
    r.keys.systemBrightnessKey();
    r.backlight.level = 0.625f;
    r.queue.advance(Seconds(1));
    EXPECT_EQ(r.reports.size(), 2u);
}

TEST(BrightnessMonitor, UnreadableBrightnessIsNeverReported) {
    Rig r;
    r.backlight.readable = false;
    r.monitor.start();
    EXPECT_FALSE(r.monitor.canRead());
    // Empty rather than zero, so an unknown level is not mistaken for a dark screen.
    EXPECT_FALSE(r.monitor.last());
    r.keys.systemBrightnessKey();
    r.queue.advance(Seconds(1));
    EXPECT_TRUE(r.reports.empty());
}
