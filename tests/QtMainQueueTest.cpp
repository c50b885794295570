/*
 * Runs QtMainQueue on the real Qt event loop and checks on which thread, in which order and
 * whether at all its work is run. The main thread must keep spinning for queued work to happen, so
 * each test hands in work, spins until a condition or a time-out, and then compares what was
 * recorded.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "Linux/QtMainQueue.h"

using namespace vanto;

namespace {
// Spins the real event loop until the condition holds or the time-out passes.
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 2000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}
} // namespace

TEST(QtMainQueue, RunsAsyncDelayedAndRepeatingWorkOnTheMainThread) {
    QtMainQueue q;
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> order;
    // Queued first but due later, so the expected order follows the due time and not the order of
    // the calls.
    q.after(Seconds(0.03), [&] { order.push_back(2); });
    q.async([&] { order.push_back(1); });
    WorkItem cancelled = q.after(Seconds(0.01), [&] { order.push_back(99); });
    cancelled.cancel();
    int ticks = 0;
    WorkItem timer = q.every(Seconds(0.005), [&] { ++ticks; });
    std::atomic<bool> posted{false};
    std::thread::id postedOn;
    std::thread worker([&] {
        q.post([&] {
            postedOn = std::this_thread::get_id();
            posted = true;
        });
    });
    // Joining before the loop spins works only because post returns without waiting for its work
    // to run.
    worker.join();
    ASSERT_TRUE(spinUntil([&] { return order.size() == 2 && ticks >= 3 && posted; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(postedOn, mainThread);
    timer.cancel();
    const int frozen = ticks;
    // The condition never holds, so this spins the full 50 ms, about ten periods of the cancelled
    // timer.
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(ticks, frozen);
}

TEST(QtMainQueue, ADelayLongerThanOneTimerWaitsFiresAtItsTime) {
    // Each Qt timer waits at most 20 ms here, as it waits at most about 24 days in the application.
    QtMainQueue q(Seconds(0.02));
    QElapsedTimer t;
    t.start();
    qint64 firedAfter = -1;
    // The returned handle is dropped at once and the work still runs; only cancel() stops it.
    q.after(Seconds(0.15), [&] { firedAfter = t.elapsed(); });
    bool cancelledRan = false;
    q.after(Seconds(0.05), [&] { cancelledRan = true; }).cancel();
    ASSERT_TRUE(spinUntil([&] { return firedAfter >= 0; }));
    // With waits of at most 20 ms, 150 ms takes at least eight of them, and stopping after the
    // first would show here.
    EXPECT_GE(firedAfter, 150);
    EXPECT_FALSE(cancelledRan);
}

TEST(QtMainQueue, BackgroundWorkRunsOffTheMainThread) {
    QtMainQueue q;
    std::atomic<bool> offMain{false};
    std::atomic<bool> back{false};
    const auto mainThread = std::this_thread::get_id();
    q.background([&] {
        offMain = std::this_thread::get_id() != mainThread;
        q.post([&] { back = true; });
    });
    ASSERT_TRUE(spinUntil([&] { return back.load(); }));
    EXPECT_TRUE(offMain);
}

TEST(QtMainQueue, ShutdownWaitsForBackgroundWorkAndDropsWhatItPosts) {
    QtMainQueue q;
    std::atomic<bool> finished{false};
    bool ranOnMain = false;
    q.background([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished = true;
        q.post([&] { ranOnMain = true; });
    });
    // Blocks the main thread until the 50 ms job is done, so what the job posts cannot run in the
    // meantime and is then dropped.
    q.shutdown(Seconds(2));
    EXPECT_TRUE(finished);
    spinUntil([] { return false; }, 30);
    EXPECT_FALSE(ranOnMain);
    // After shutdown, new work of either kind is dropped as well.
    bool late = false;
    q.background([&] { late = true; });
    q.post([&] { late = true; });
    spinUntil([] { return false; }, 30);
    EXPECT_FALSE(late);
}
