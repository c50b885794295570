/*
 * Checks the virtual-time queue and the conversion from seconds to clock durations. Work goes in
 * through async, post, after or every and runs only when a test calls runUntilIdle or advance, so
 * an expectation can name an exact moment.
 */
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "fakes/FakeMainQueue.h"

using namespace vanto;
using vanto::test::FakeMainQueue;

TEST(FakeMainQueue, RunsWorkInDueOrderOnTheVirtualClock) {
    FakeMainQueue q;
    const auto t0 = q.now();
    std::vector<std::string> log;
    q.after(Seconds(2), [&] { log.push_back("b"); });
    q.after(Seconds(1), [&] {
        log.push_back("a");
        // Queued from inside running work, this has to run within the same advance, ahead of the 2
        // s item.
        q.async([&] { log.push_back("a-next"); });
    });
    q.async([&] { log.push_back("now"); });
    q.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"now"}));
    q.advance(Seconds(1.5));
    EXPECT_EQ(log, (std::vector<std::string>{"now", "a", "a-next"}));
    EXPECT_EQ(q.now() - t0, std::chrono::milliseconds(1500));
    q.advance(Seconds(10));
    EXPECT_EQ(log.back(), "b");
}

TEST(FakeMainQueue, CancelledWorkNeverRunsAndRepeatingWorkRepeats) {
    FakeMainQueue q;
    int once = 0, ticks = 0;
    WorkItem w = q.after(Seconds(1), [&] { ++once; });
    EXPECT_TRUE(w.isPending());
    w.cancel();
    EXPECT_FALSE(w.isPending());
    WorkItem timer = q.every(Seconds(1), [&] { ++ticks; });
    // Ticks fall at 1, 2 and 3 s; a fourth would need 4 s.
    q.advance(Seconds(3.5));
    EXPECT_EQ(once, 0);
    EXPECT_EQ(ticks, 3);
    timer.cancel();
    q.advance(Seconds(10));
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(q.pendingCount(), 0u);

    WorkItem fired = q.after(Seconds(0.1), [] {});
    q.advance(Seconds(1));
    EXPECT_FALSE(fired.isPending());
    EXPECT_FALSE(WorkItem().isPending());
}

TEST(FakeMainQueue, PostFromAnotherThreadRunsOnTheNextTurn) {
    FakeMainQueue q;
    int ran = 0;
    std::thread t([&] { q.post([&] { ++ran; }); });
    t.join();
    // The post is complete once the thread has joined, yet its work waits for the queue to be run
    // here.
    EXPECT_EQ(ran, 0);
    q.runUntilIdle();
    EXPECT_EQ(ran, 1);
}

TEST(MainQueue, DurationsSaturateInsteadOfOverflowing) {
    EXPECT_EQ(toDuration(Seconds(1.5)), std::chrono::milliseconds(1500));
    EXPECT_EQ(toDuration(Seconds(std::numeric_limits<double>::quiet_NaN())), SystemClock::duration::zero());
    // Infinity becomes a large finite length that can still be added to or taken from now()
    // without wrapping round.
    auto huge = toDuration(Seconds(std::numeric_limits<double>::infinity()));
    EXPECT_GT(huge, std::chrono::hours(24 * 365 * 50));
    FakeMainQueue q;
    EXPECT_GT(q.now() + huge, q.now());
    EXPECT_LT(q.now() - huge, q.now());
}
