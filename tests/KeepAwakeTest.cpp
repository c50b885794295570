/*
 * Drives KeepAwake against fake ports and a hand-advanced queue, so hours of keep-awake pass
 * without real waiting. Tests turn it on, move the clock with queue.advance, and then look at the
 * published values, the assertions held and the callbacks still pending. Periods, extension, the
 * battery check, publishing order, refused holds and the service's destruction are covered. The
 * power source parsing is tested apart from the fixture, through the static powerStateFrom.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Model/Services/KeepAwake.h"
#include "fakes/FakeCommandRunner.h"
#include "fakes/FakeConsentAlert.h"
#include "fakes/FakeKeepAwakeSettings.h"
#include "fakes/FakeMainQueue.h"
#include "fakes/FakePowerAssertions.h"
#include "fakes/FakePowerSources.h"
#include "fakes/UnavailableSystemPorts.h"

using namespace vanto;
using namespace vanto::test;
using Type = PowerAssertions::Type;

namespace {
// The ports come before awake because members are built in declaration order and destroyed in
// reverse: awake is built on finished fakes and goes away before them.
struct KeepAwakeFixture : ::testing::Test {
    FakeMainQueue queue;
    FakePowerAssertions assertions;
    FakeCommandRunner commands;
    FakeConsentAlert alert;
    FakeKeepAwakeSettings settings;
    FakePowerSources sources;
    KeepAwake awake{{queue, settings, assertions, commands, alert, sources}};

    // Dereferences the end date, so it may be called only during a timed period. Time is measured
    // against the fake queue's clock, not the system's.
    double minutesLeft() const { return Seconds(*awake.endDate() - queue.now()).count() / 60.0; }
};
} // namespace

TEST_F(KeepAwakeFixture, TurningOnWithoutAnEndHoldsBothAssertionsAndChecksTheBattery) {
    // Zero and negative minutes both mean open-ended. The second round calls turnOn while already
    // on, which is why two holds, not four, are expected after the loop.
    for (int minutes : {0, -5}) {
        awake.turnOn(minutes);
        EXPECT_TRUE(awake.isOn());
        EXPECT_FALSE(awake.endDate->has_value()) << minutes;
        EXPECT_FALSE(awake.stopPending()) << minutes;
        EXPECT_TRUE(awake.batteryCheckRunning()) << minutes;
    }
    EXPECT_EQ(assertions.held.size(), 2u) << "re-applying takes no second hold";
    EXPECT_EQ(assertions.nameOf(Type::preventUserIdleSystemSleep), "Tessaryl Keep Awake");
    EXPECT_EQ(assertions.nameOf(Type::preventUserIdleDisplaySleep), "Tessaryl Keep Awake (screen)");
    EXPECT_TRUE(commands.calls.empty()) << "lid-closed mode is off";
    queue.advance(Seconds(24 * 3600));
    EXPECT_TRUE(awake.isOn());
}

// The two steps, 59.9 s and 0.1 s, bracket the one-minute end, so a stop that came early would
// show. The empty queue afterwards proves that the battery check ended together with the timed
// stop.
TEST_F(KeepAwakeFixture, ATimedPeriodEndsByItselfAndReleasesEverything) {
    awake.turnOn(1);
    EXPECT_DOUBLE_EQ(minutesLeft(), 1);
    int offPublished = 0;
    auto sub = awake.isOn.changes([&](bool on) { offPublished += on ? 0 : 1; });
    queue.advance(Seconds(59.9));
    EXPECT_TRUE(awake.isOn());
    queue.advance(Seconds(0.1));
    EXPECT_FALSE(awake.isOn());
    EXPECT_EQ(offPublished, 1);
    EXPECT_FALSE(awake.endDate->has_value());
    EXPECT_FALSE(awake.lastError->has_value()) << "the core model shows its own text";
    EXPECT_TRUE(assertions.held.empty());
    EXPECT_EQ(awake.sleepAssertion(), 0u);
    EXPECT_EQ(queue.pendingCount(), 0u);

    awake.turnOff();
    EXPECT_EQ(offPublished, 2) << "turning off while off publishes again";
}

// The second turnOn comes at minute 5, so its end is minute 35. The check at minute 34 lies far
// beyond the first end at minute 10, which would have stopped it had the old timer survived.
TEST_F(KeepAwakeFixture, TurningOnAgainReplacesTheEnd) {
    awake.turnOn(10);
    queue.advance(Seconds(5 * 60));
    awake.turnOn(30);
    EXPECT_DOUBLE_EQ(minutesLeft(), 30);
    queue.advance(Seconds(29 * 60));
    EXPECT_TRUE(awake.isOn()) << "the first period's stop was cancelled";
    queue.advance(Seconds(60));
    EXPECT_FALSE(awake.isOn());
}

// The remaining time is cut to whole minutes before the extension is added, and the sum is at
// least 1. With 20 minutes and 601 s gone, 9 min 59 s are left, which counts as 9, and 9 + 15
// gives 24. With 600 s gone and -30, the sum of -20 becomes 1.
TEST_F(KeepAwakeFixture, ExtendMovesTheEndLaterInWholeMinutes) {
    struct Case {
        int period;   // 0: open-ended
        double after; // seconds into the period
        int extendBy;
        double expectMinutesLeft;
    };
    const Case cases[] = {
        {20, 600, 15, 25}, // 10 min left
        {20, 601, 15, 24}, // a fraction of a minute is cut
        {0, 0, 15, 15},    // an open-ended period becomes a timed one
        {20, 600, -9, 1},  // less than 2 whole minutes left restarts for 1
        {20, 600, -30, 1},
    };
    for (const auto& c : cases) {
        // No turnOff is needed between cases, as turning on again replaces the previous period.
        awake.turnOn(c.period);
        queue.advance(Seconds(c.after));
        awake.extend(c.extendBy);
        ASSERT_TRUE(awake.endDate->has_value());
        EXPECT_DOUBLE_EQ(minutesLeft(), c.expectMinutesLeft)
            << c.period << " " << c.after << " " << c.extendBy;
    }
    awake.turnOff();
    awake.extend(15);
    EXPECT_FALSE(awake.isOn()) << "extend does nothing while off";
}

// The largest 64-bit count of minutes cannot be converted to seconds in the same width. A wrapped
// result would show as a negative or short time, so the bound is simply a million minutes, nearly
// two years. The extension then adds the maximum to an end that is already huge.
TEST_F(KeepAwakeFixture, HugeDurationsNeverOverflow) {
    awake.turnOn(std::numeric_limits<std::int64_t>::max());
    EXPECT_GT(minutesLeft(), 1e6);
    awake.extend(std::numeric_limits<std::int64_t>::max());
    EXPECT_GT(minutesLeft(), 1e6);
}

// A stop needs three things at once: unplugged, the setting on, and a known charge of 10% or less.
// So 10 stops and 11 does not, and a battery without a capacity never counts as low.
TEST_F(KeepAwakeFixture, TheBatteryCheckStopsOnlyALowUnpluggedMachine) {
    struct Case {
        long long percent; // -1: the battery gives no capacity
        bool ac;
        bool stopSetting;
        bool expectStopped;
    };
    const Case cases[] = {
        {10, false, true, true}, {0, false, true, true},   {11, false, true, false},
        {5, true, true, false},  {-1, false, true, false}, {10, false, false, false},
    };
    for (const auto& c : cases) {
        auto d = FakePowerSources::battery(c.percent, c.ac);
        if (c.percent < 0) d.erase("Current Capacity");
        sources.setBattery(d);
        settings.stopLowBattery = c.stopSetting;
        // Cleared for each case, or the message of an earlier stop would fail the cases that
        // expect none.
        awake.lastError = std::nullopt;
        awake.turnOn(0);
        // The check falls at 60 s: a low battery is not acted on at 59 s, nor at the moment of
        // turning on.
        queue.advance(Seconds(59));
        EXPECT_TRUE(awake.isOn());
        queue.advance(Seconds(1));
        EXPECT_EQ(!awake.isOn(), c.expectStopped) << c.percent << " " << c.ac;
        if (c.expectStopped) {
            EXPECT_EQ(awake.lastError(), "Keep Awake stopped at " + std::to_string(c.percent) + "% battery.");
            EXPECT_TRUE(assertions.held.empty());
        } else {
            EXPECT_FALSE(awake.lastError->has_value());
        }
    }
}

TEST_F(KeepAwakeFixture, TheMessageIsSetRightAfterTheStopIsPublished) {
    // The core model reads lastError on the next turn of the queue after isOn turns false.
    sources.setBattery(FakePowerSources::battery(7));
    awake.turnOn(0);
    std::optional<std::string> seenLater;
    auto sub = awake.isOn.changes([&](bool on) {
        // The read is queued rather than done in the handler, because the handler runs while the
        // stop is still being published, before the message is set.
        if (!on) queue.async([&] { seenLater = *awake.lastError(); });
    });
    queue.advance(Seconds(60));
    EXPECT_EQ(seenLater, "Keep Awake stopped at 7% battery.");
}

// The expected pair is whether mains power is in use and the charge in percent, if known. Without
// a stated source the machine counts as plugged in. A source with a zero maximum gives no
// percentage, yet its "Battery Power" state still counts. 4321 of 9876 is 43.75%, cut to 43; for 1
// << 62, multiplying by 100 first would exceed 64 bits.
TEST(KeepAwakePowerState, ReadFromThePowerSources) {
    using List = std::vector<std::optional<PowerSources::Description>>;
    using D = PowerSources::Description;
    auto cap = [](long long cur, long long max, const char* state = "Battery Power") {
        return D{
            {"Current Capacity", cur}, {"Max Capacity", max}, {"Power Source State", std::string(state)}};
    };
    struct Case {
        const char* what;
        std::optional<List> list;
        PowerState expect;
    };
    const Case cases[] = {
        {"no information", std::nullopt, {true, std::nullopt}},
        {"no sources: a desktop", List{}, {true, std::nullopt}},
        {"a UPS without capacity", List{D{{"Type", std::string("UPS")}}}, {true, std::nullopt}},
        {"unplugged", List{cap(29, 100)}, {false, 29}},
        {"plugged in", List{cap(80, 100, "AC Power")}, {true, 80}},
        {"integer division cuts", List{cap(4321, 9876)}, {false, 43}},
        {"a zero maximum is skipped", List{cap(5, 0)}, {false, std::nullopt}},
        {"the last usable source wins",
         List{cap(90, 100), std::nullopt, cap(5, 0), cap(20, 100)},
         {false, 20}},
        {"capacities that are no integers are skipped",
         List{D{{"Current Capacity", 5.0}, {"Max Capacity", 10LL}}},
         {true, std::nullopt}},
        {"a huge capacity does not overflow", List{cap(1LL << 62, 1LL << 62)}, {false, 100}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeepAwake::powerStateFrom(c.list), c.expect) << c.what;
}

TEST_F(KeepAwakeFixture, TheScreenSettingAddsOrReleasesOnlyTheDisplayAssertion) {
    awake.turnOn(30);
    // The id is kept to prove that the sleep hold stays the same one throughout. Releasing and
    // retaking it would leave a moment in which the machine could go to sleep.
    const auto sleepId = awake.sleepAssertion();
    settings.screenOn = false;
    awake.refresh();
    EXPECT_EQ(assertions.count(Type::preventUserIdleDisplaySleep), 0);
    EXPECT_EQ(awake.sleepAssertion(), sleepId);
    settings.screenOn = true;
    awake.refresh();
    EXPECT_EQ(assertions.count(Type::preventUserIdleDisplaySleep), 1);
    EXPECT_EQ(awake.sleepAssertion(), sleepId);

    awake.turnOff();
    awake.refresh();
    EXPECT_TRUE(assertions.held.empty()) << "refresh does nothing while off";
}

// An id of 0 means no hold. A refusal does not end keep-awake by itself; refresh takes whatever is
// missing.
TEST_F(KeepAwakeFixture, AFailedAssertionIsTriedAgainLater) {
    assertions.refuse = true;
    awake.turnOn(0);
    EXPECT_TRUE(awake.isOn());
    EXPECT_EQ(awake.sleepAssertion(), 0u);
    assertions.refuse = false;
    awake.refresh();
    EXPECT_NE(awake.sleepAssertion(), 0u);
    EXPECT_NE(awake.displayAssertion(), 0u);
}

// Used when quitting: the holds go, but subscribers hear nothing, unlike with turnOff.
TEST_F(KeepAwakeFixture, CleanupReleasesTheAssertionsWithoutPublishing) {
    awake.turnOn(30);
    int published = 0;
    auto sub = awake.isOn.changes([&](bool) { ++published; });
    awake.cleanup();
    EXPECT_TRUE(assertions.held.empty());
    EXPECT_EQ(published, 0);
}

TEST_F(KeepAwakeFixture, WithNothingToHoldOffSleepItEndsAtOnceAndSaysSo) {
    // Differs from refuse: here no service could ever grant the hold, so a later retry is
    // pointless and the period ends at once.
    assertions.noSleepService = true;
    std::vector<bool> published;
    auto sub = awake.isOn.changes([&](bool on) { published.push_back(on); });
    awake.turnOn(30);
    EXPECT_EQ(published, (std::vector<bool>{true, false})) << "on, then off: the ended moment shows why";
    EXPECT_FALSE(awake.isOn());
    EXPECT_EQ(awake.lastError(), KeepAwake::noSleepHoldFailure);
    EXPECT_FALSE(awake.endDate().has_value());
    EXPECT_TRUE(commands.calls.empty()) << "lid-closed mode is not tried";
    EXPECT_EQ(queue.pendingCount(), 0u) << "no timed stop, no battery check";
}

TEST(KeepAwake, WithoutPortsItCannotStartAndSaysSo) {
    FakeMainQueue queue;
    FakeKeepAwakeSettings settings;
    // Lid-closed mode is wanted here, yet the missing sleep hold is still the error reported.
    settings.lidClosed = true;
    UnavailableSystemPorts none;
    KeepAwake awake({queue, settings, none.assertions, none.commands, none.alert, none.powerSources});
    awake.turnOn(5);
    EXPECT_FALSE(awake.isOn());
    EXPECT_EQ(awake.sleepAssertion(), 0u);
    EXPECT_EQ(awake.lastError(), KeepAwake::noSleepHoldFailure);
}

TEST(KeepAwake, TimersThatOutliveTheServiceDoNothing) {
    FakeMainQueue queue;
    FakePowerAssertions assertions;
    FakeCommandRunner commands;
    FakeConsentAlert alert;
    FakeKeepAwakeSettings settings;
    {
        UnavailablePowerSources noSources;
        KeepAwake awake({queue, settings, assertions, commands, alert, noSources});
        awake.turnOn(1);
    }
    queue.advance(Seconds(120));
    EXPECT_EQ(queue.pendingCount(), 0u);
}
