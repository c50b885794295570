/*
 * Checks the countdown timer on a fake clock, where time passes only when a test advances the
 * queue. The timer ticks once a second on that queue; a tick publishes the new moment, and the
 * first one at or after the end finishes the countdown, plays the sound and calls the owner. The
 * fixture records each finish as text, so one comparison shows both that it came and in which
 * state. Pending queue entries reveal whether a tick is still scheduled.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Model/Services/TimerModel.h"
#include "fakes/FakeMainQueue.h"
#include "fakes/FakeSystemSound.h"

using namespace vanto;
using vanto::test::FakeMainQueue;
using vanto::test::FakeSystemSound;

namespace {
struct TimerFixture : ::testing::Test {
    FakeMainQueue queue;
    FakeSystemSound sound;
    bool soundOn = true;
    // Queue, sound and flag are declared above the timer that uses them, so they outlive it. The
    // flag is read through the callback, so a test can change it later.
    TimerModel timer{queue, &sound, [this] { return soundOn; }};
    std::vector<std::string> events;

    void SetUp() override {
        timer.onFinish = [this] {
            // By the time the owner hears of it, the timer is idle and the sound has started.
            events.push_back(std::string("finish active=") + (timer.isActive() ? "1" : "0") +
                             " sounds=" + std::to_string(sound.played.size()));
        };
    }
    // Only valid while the timer runs; idle or paused there is no end date to read.
    double secondsUntilEnd() const { return Seconds(*timer.endDate() - queue.now()).count(); }
};
} // namespace

TEST_F(TimerFixture, StartsIdleWithTheDefaultsAndThePresets) {
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(timer.lastDuration, 300);
    EXPECT_EQ(timer.lastLabel, "");
    EXPECT_EQ(timer.remaining(), 0);
    EXPECT_EQ(timer.progress(), 0);
    EXPECT_EQ(timer.now(), queue.now());
    std::string titles;
    for (auto& p : TimerModel::presets)
        titles += std::string(p.title) + "=" + std::to_string(int(p.seconds)) + " ";
    EXPECT_EQ(titles, "1 min=60 5 min=300 10 min=600 25 min=1500 45 min=2700 1 h=3600 ");
}

TEST_F(TimerFixture, RunsDownTicksEverySecondAndFinishesWithSoundThenCallback) {
    timer.start(90, "Tea");
    EXPECT_TRUE(timer.isRunning());
    EXPECT_EQ(timer.remaining(), 90);
    EXPECT_EQ(timer.progress(), 0);
    // Adding time moves the end and the total together: 90 + 60 = 150.
    timer.add(60);
    EXPECT_EQ(timer.total(), 150);
    EXPECT_EQ(secondsUntilEnd(), 150);

    int nowPublished = 0;
    auto sub = timer.now.changes([&](const TimePoint&) { ++nowPublished; });
    queue.advance(Seconds(30));
    EXPECT_EQ(nowPublished, 30);
    EXPECT_DOUBLE_EQ(timer.remaining(), 120);
    // 30 of 150 seconds have passed, which is 0.2.
    EXPECT_DOUBLE_EQ(timer.progress(), 0.2);
    // remaining reads the last tick, so all views agree between ticks.
    queue.advance(Seconds(0.5));
    EXPECT_DOUBLE_EQ(timer.remaining(), 120);

    // The clock goes from 30.5 to 149.5 s, just short of the end at 150. The next second includes
    // the tick at 150, which finishes.
    queue.advance(Seconds(119));
    EXPECT_TRUE(events.empty());
    queue.advance(Seconds(1));
    EXPECT_EQ(events, (std::vector<std::string>{"finish active=0 sounds=1"}));
    EXPECT_EQ(sound.played, (std::vector<std::string>{"Glass"}));
    EXPECT_EQ(timer.total(), 0);
    EXPECT_EQ(timer.label(), "Tea");
    EXPECT_EQ(queue.pendingCount(), 0u) << "no tick while idle";
}

TEST_F(TimerFixture, ZeroOrNegativeLengthFinishesAtTheFirstTick) {
    for (double seconds : {0.0, -5.0}) {
        events.clear();
        timer.start(seconds, "");
        // Even with nothing left to run, start() itself does not finish. The callback waits for
        // the tick at one second.
        queue.advance(Seconds(0.9));
        EXPECT_TRUE(events.empty()) << seconds;
        queue.advance(Seconds(0.1));
        EXPECT_EQ(events.size(), 1u) << seconds;
        EXPECT_FALSE(timer.isActive());
    }
}

TEST_F(TimerFixture, FinishComesAtTheFirstTickAtOrAfterTheEnd) {
    timer.start(2.5, "");
    // The end is at 2.5 s but ticks fall on whole seconds, so the finish comes at 3.
    queue.advance(Seconds(2));
    EXPECT_TRUE(events.empty());
    queue.advance(Seconds(1));
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(TimerFixture, PauseKeepsTheRemainderAndResumeRunsItDown) {
    timer.pause();
    timer.resume();
    EXPECT_FALSE(timer.isActive()) << "pause and resume do nothing while idle";

    timer.start(100, "");
    queue.advance(Seconds(57.6));
    timer.resume();
    EXPECT_TRUE(timer.isRunning()) << "resume does nothing while running";
    timer.pause();
    // 100 - 57.6 = 42.4: pausing reads the clock itself. The last tick, at 57, would have left 43.
    EXPECT_NEAR(*timer.pausedRemaining(), 42.4, 1e-9);
    EXPECT_FALSE(timer.endDate->has_value());
    EXPECT_TRUE(timer.isActive());
    EXPECT_FALSE(timer.isRunning());
    EXPECT_NEAR(timer.remaining(), 42.4, 1e-9);
    EXPECT_EQ(queue.pendingCount(), 0u) << "no tick while paused";
    timer.pause();
    EXPECT_NEAR(*timer.pausedRemaining(), 42.4, 1e-9);

    queue.advance(Seconds(600));
    EXPECT_NEAR(timer.remaining(), 42.4, 1e-9) << "time does not run while paused";
    timer.resume();
    EXPECT_FALSE(timer.pausedRemaining->has_value());
    // The new end is counted from the moment of resuming, so the 600 paused seconds are not lost
    // from the countdown.
    EXPECT_NEAR(secondsUntilEnd(), 42.4, 1e-6);
    EXPECT_EQ(timer.now(), queue.now());
    // Ticks count afresh from the resume: at 42 s there is 0.4 left, and the one at 43 finishes.
    queue.advance(Seconds(42));
    EXPECT_TRUE(events.empty());
    queue.advance(Seconds(1));
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(TimerFixture, NegativeAddFinishesARunningTimerAndOverdrawsAPausedOne) {
    timer.start(300, "");
    // 300 - 600 puts the end 300 seconds in the past. The total goes negative too, and the next
    // tick finishes.
    timer.add(-600);
    EXPECT_EQ(timer.total(), -300);
    queue.advance(Seconds(1));
    EXPECT_EQ(events.size(), 1u);

    timer.start(900, "");
    queue.advance(Seconds(600));
    timer.pause();
    // Paused with 300 left, the remainder drops to -300 and the total to 300. Progress is (300 +
    // 300) / 300 = 2, so it is not capped at 1.
    timer.add(-600);
    EXPECT_DOUBLE_EQ(timer.remaining(), -300);
    EXPECT_EQ(timer.total(), 300);
    EXPECT_DOUBLE_EQ(timer.progress(), 2);
    timer.resume();
    queue.advance(Seconds(1));
    EXPECT_EQ(events.size(), 2u);

    timer.add(60);
    EXPECT_EQ(timer.total(), 0) << "add does nothing while idle";
}

TEST_F(TimerFixture, CancelKeepsTheLabelAndTheLastCountdown) {
    timer.start(90, "Pasta");
    timer.cancel();
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(timer.total(), 0);
    EXPECT_EQ(timer.label(), "Pasta");
    // The length is remembered when the timer starts, so cancelling does not bring back the
    // default of 300.
    EXPECT_EQ(timer.lastDuration, 90);
    EXPECT_EQ(timer.lastLabel, "Pasta");
    // Well past the 90 seconds, to show that no late finish comes.
    queue.advance(Seconds(200));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(queue.pendingCount(), 0u);
}

TEST_F(TimerFixture, WithTheSoundOffItFinishesSilently) {
    soundOn = false;
    timer.start(1, "");
    queue.advance(Seconds(1));
    // The owner is still told; only the sound is left out.
    EXPECT_EQ(events, (std::vector<std::string>{"finish active=0 sounds=0"}));
}

TEST(TimerModel, AHugeLengthNeverOverflowsAndNoSoundPortMeansSilence) {
    FakeMainQueue queue;
    TimerModel timer(queue);
    // Far more seconds than a clock's time point can hold, so the end must be limited before it is
    // converted.
    timer.start(1e300, "");
    EXPECT_GT(timer.remaining(), 1e9);
    bool finished = false;
    timer.onFinish = [&] { finished = true; };
    // Starting again replaces the huge countdown, or one second would not be enough to finish.
    timer.start(0, "");
    queue.advance(Seconds(1));
    EXPECT_TRUE(finished);
}

TEST(TimerModel, ATickAfterTheModelIsGoneDoesNothing) {
    FakeMainQueue queue;
    {
        // The inner scope destroys the timer while its first tick is still due. Advancing the
        // queue must then neither reach the dead timer nor schedule another tick.
        TimerModel timer(queue);
        timer.start(5, "");
    }
    queue.advance(Seconds(10));
    EXPECT_EQ(queue.pendingCount(), 0u);
}
