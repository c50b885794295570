/*
 * Checks the arithmetic behind usage figures: rounding, warning level, bar length, time to reset
 * and the choice between two rate windows. The functions are called with plain values and a fixed
 * now, so the tests share no state and can run in any order. Much of the input sits on a boundary
 * or outside the normal range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Core/UsageMath.h"

using namespace vanto;
using namespace std::chrono;
using TP = system_clock::time_point;

TEST(UsageMath, RoundingColourAndBar) {
    // The level is judged on the unrounded figure: 69.5 rounds to 70 but is still normal. What is
    // left is 100 minus the rounded value and stops at 0, yet has no upper stop, so -0.5 rounds to
    // -1 and leaves 101. NaN counts as 0, while infinity is critical with an empty bar.
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double used;
        std::int64_t rounded, left;
        UsageMath::Level level;
        double bar;
    } cases[] = {
        {69.5, 70, 30, UsageMath::Level::normal, 0.695},
        {70, 70, 30, UsageMath::Level::high, 0.7},
        {89.6, 90, 10, UsageMath::Level::high, 0.896},
        {90, 90, 10, UsageMath::Level::critical, 0.9},
        {0, 0, 100, UsageMath::Level::normal, 0},
        {-0.5, -1, 101, UsageMath::Level::normal, 0},
        {150, 150, 0, UsageMath::Level::critical, 1},
        {1e300, 1000000000, 0, UsageMath::Level::critical, 1},
        {std::nan(""), 0, 100, UsageMath::Level::normal, 0},
        {inf, 0, 100, UsageMath::Level::critical, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UsageMath::roundedPercent(c.used), c.rounded) << c.used;
        EXPECT_EQ(UsageMath::leftPercent(c.used), c.left) << c.used;
        EXPECT_EQ(UsageMath::level(c.used), c.level) << c.used;
        EXPECT_DOUBLE_EQ(UsageMath::barFraction(c.used), c.bar) << c.used;
    }
}

TEST(UsageMath, ResetTimes) {
    const TP now = TP(seconds(1772442000));
    // A reset time equal to now has already passed, so the 42 drops to 0; one second later it
    // still counts.
    EXPECT_EQ(UsageMath::used({42, 300, now}, now), 0);
    EXPECT_EQ(UsageMath::used({42, 300, now + seconds(1)}, now), 42);
    EXPECT_EQ(UsageMath::used({42, 300, std::nullopt}, now), 42);
    EXPECT_EQ(UsageMath::minutesUntil({1, 300, std::nullopt}, now), std::nullopt);
    // Part minutes are cut off: 20 s gives 0, not 1.
    EXPECT_EQ(UsageMath::minutesUntil({1, 300, now + seconds(20)}, now), 0);
    EXPECT_EQ(UsageMath::minutesUntil({1, 300, now + hours(24) - minutes(1)}, now), 1439);
    EXPECT_EQ(UsageMath::minutesUntil({1, 300, now + hours(24)}, now), 1440);
    // Far apart points of the clock's range do not overflow.
    EXPECT_GT(*UsageMath::minutesUntil({1, 300, TP::max()}, TP::min()), 0);
}

TEST(UsageMath, CodexWindowChoice) {
    // The windows are told apart by length, not position, so swapping five and week changes
    // nothing. With true a lone day window will do, but with false a lone week window is not
    // offered.
    const RateWindow five{10, 300, {}}, week{20, 10080, {}}, day{30, 1440, {}};
    EXPECT_EQ(UsageMath::codexWindow({{}, {}, five, week}, false), five);
    EXPECT_EQ(UsageMath::codexWindow({{}, {}, five, week}, true), week);
    EXPECT_EQ(UsageMath::codexWindow({{}, {}, week, five}, false), five);
    EXPECT_EQ(UsageMath::codexWindow({{}, {}, day, std::nullopt}, true), day);
    EXPECT_EQ(UsageMath::codexWindow({{}, {}, std::nullopt, week}, false), std::nullopt);
    EXPECT_EQ(UsageMath::codexWindow({{}, {}, std::nullopt, std::nullopt}, true), std::nullopt);
}
