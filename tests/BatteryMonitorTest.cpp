/*
 * Checks how power source descriptions become a battery state and when that state raises the plug
 * and low battery callbacks. A test sets a reading on the fake source, starts the monitor, and
 * then changes the reading and fires a notice, since setting it alone tells the monitor nothing.
 * The first reading serves as a starting point and raises no callback. Callbacks go through a
 * recorder that keeps their order, while the parsing rules are tested directly on stateFrom.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Model/Services/BatteryMonitor.h"
#include "fakes/FakePowerSources.h"

using namespace vanto;
using vanto::test::FakePowerSources;
using Description = PowerSources::Description;

namespace {

// Records the callbacks in order: "plug" or "low@<threshold>".
struct Recorder {
    std::vector<std::string> events;
    void attach(BatteryMonitor& m) {
        m.onPlugChange = [this](const BatteryState&) { events.push_back("plug"); };
        // The threshold is read inside the callback, so the monitor has to store it before
        // calling. If it didn't, the first alert would be recorded as low@0. The monitor is
        // captured by reference and must outlive its callbacks.
        m.onLow = [this, &m](const BatteryState&) {
            events.push_back("low@" + std::to_string(m.lastAlertThreshold().value_or(0)));
        };
    }
};

// Lets a test choose the scale, and with it fractions of a percent that a plain percentage can't
// express.
Description fraction(long long current, long long max) {
    auto d = FakePowerSources::battery(0);
    d["Current Capacity"] = current;
    d["Max Capacity"] = max;
    return d;
}

} // namespace

TEST(BatteryMonitor, LowBatteryAlertsAtTwentyThenTenOnly) {
    struct Case {
        const char* name;
        long long start;
        std::vector<long long> readings;
        std::vector<std::string> expected;
    };
    // Each threshold alerts once. In the walk from 25, 21 is silent, 20 alerts, 15 is covered by
    // that alert, 10 alerts again and 5 is silent. A fall from 30 to 8 passes both thresholds but
    // reports the lower one alone, and 15 and 9 after it add nothing. Going back up to 25 doesn't
    // make 19 alert a second time.
    const std::vector<Case> cases = {
        {"falling walk", 25, {21, 20, 15, 10, 5}, {"low@20", "low@10"}},
        {"starting low stays quiet until the next change", 15, {14}, {"low@20"}},
        {"straight to eight alerts once", 30, {8, 15, 9}, {"low@10"}},
        {"rising above twenty does not re-arm", 30, {20, 25, 19, 10}, {"low@20", "low@10"}},
    };
    for (const auto& c : cases) {
        FakePowerSources src;
        // Set before the start, so this level is the one later readings are compared with.
        src.setBattery(FakePowerSources::battery(c.start));
        BatteryMonitor m(src);
        Recorder r;
        r.attach(m);
        m.start();
        for (long long p : c.readings) {
            src.setBattery(FakePowerSources::battery(p));
            src.fire();
        }
        EXPECT_EQ(r.events, c.expected) << c.name;
    }
}

TEST(BatteryMonitor, PercentRoundsHalvesAwayFromZero) {
    // 205 of 1000 is 20.5 percent, which rounds to 21 and stays quiet. 2049 of 10000 is 20.49,
    // which rounds to 20 and alerts.
    for (auto [current, max, alerts] : {std::tuple{205LL, 1000LL, false}, {2049LL, 10000LL, true}}) {
        FakePowerSources src;
        src.setBattery(FakePowerSources::battery(50));
        BatteryMonitor m(src);
        Recorder r;
        r.attach(m);
        m.start();
        src.setBattery(fraction(current, max));
        src.fire();
        EXPECT_EQ(!r.events.empty(), alerts) << current << "/" << max;
    }
}

TEST(BatteryMonitor, PlugChangesRaiseTheirCallbackAndRearm) {
    FakePowerSources src;
    src.setBattery(FakePowerSources::battery(18));
    BatteryMonitor m(src);
    Recorder r;
    r.attach(m);
    m.start();
    src.setBattery(FakePowerSources::battery(17));
    src.fire(); // low@20
    src.setBattery(FakePowerSources::battery(17, true, true));
    src.fire(); // plugged in: re-armed
    // Plugging in forgets the last threshold. That is why 15 percent alerts at 20 again below,
    // although 17 percent had already done so.
    EXPECT_FALSE(m.lastAlertThreshold());
    src.setBattery(FakePowerSources::battery(15));
    src.fire(); // unplugged at 15 %: the plug change first, then the alert in the same reading
    EXPECT_EQ(r.events, (std::vector<std::string>{"low@20", "plug", "plug", "low@20"}));
    EXPECT_TRUE(m.state->hasBattery);
    EXPECT_FALSE(m.state->pluggedIn);
}

TEST(BatteryMonitor, UnchangedReadingPublishesNothingButLowPowerModeDoes) {
    FakePowerSources src;
    src.setBattery(FakePowerSources::battery(30));
    BatteryMonitor m(src);
    Recorder r;
    r.attach(m);
    m.start();
    int published = 0;
    // Subscribed after the start, so the first reading isn't counted, and held in a variable to
    // stay active for the whole test.
    auto sub = m.state.changes([&](const BatteryState&) { ++published; });
    src.fire();
    EXPECT_EQ(published, 0);

    src.setBattery(FakePowerSources::battery(19));
    src.lowPower = false;
    src.fire(); // low@20
    src.lowPower = true;
    src.fireLowPower();
    // One publication for the fall to 19 percent and one for low power mode, which changes the
    // state even though the level stays the same.
    EXPECT_EQ(published, 2);
    EXPECT_TRUE(m.state->lowPowerMode);
    EXPECT_EQ(r.events, (std::vector<std::string>{"low@20"})); // already alerted at 20: nothing more
}

TEST(BatteryMonitor, NoBatteryNeverCallsBack) {
    FakePowerSources src;
    // One source that isn't an internal battery and one without a description: neither may be
    // taken for the computer's battery.
    src.list = FakePowerSources::List{Description{{"Type", std::string("UPS")}, {"Current Capacity", 5LL}},
                                      std::nullopt};
    BatteryMonitor m(src);
    Recorder r;
    r.attach(m);
    m.start();
    src.list.reset(); // the list can't be read at all
    src.fire();
    EXPECT_EQ(m.state.get(), BatteryState{});
    // Without a battery the level reads as full, so it can't look like an empty one.
    EXPECT_EQ(m.state->level, 1);
    EXPECT_TRUE(r.events.empty());
}

TEST(BatteryMonitor, ReadsTheDescriptionKeys) {
    auto withKeys = [](std::initializer_list<std::pair<const std::string, PowerSources::Value>> extra) {
        auto d = FakePowerSources::battery(40);
        for (const auto& [k, v] : extra)
            d[k] = v;
        return d;
    };
    // Takes the description by value, so the key is erased from a copy.
    auto without = [](Description d, const char* key) {
        d.erase(key);
        return d;
    };
    struct Case {
        const char* name;
        Description d;
        double level;
        std::optional<int> toEmpty, toFull;
    };
    // A maximum of zero gives level 0 instead of a division by zero, while a missing or
    // non-numeric maximum counts as 100, so 40 reads as 0.40. A time of -1 is dropped. The time to
    // full counts while charging, and the time to empty is then ignored: with 30 and 90 given,
    // just the 30 is kept.
    const std::vector<Case> cases = {
        {"max capacity zero", fraction(40, 0), 0, {}, {}},
        {"no max capacity", without(FakePowerSources::battery(40), "Max Capacity"), 0.40, {}, {}},
        {"max capacity not a number", withKeys({{"Max Capacity", std::string("x")}}), 0.40, {}, {}},
        {"level is not clamped", fraction(110, 100), 1.10, {}, {}},
        {"time to empty on battery", withKeys({{"Time to Empty", 95LL}}), 0.40, 95, {}},
        {"time to empty still calculating", withKeys({{"Time to Empty", -1LL}}), 0.40, {}, {}},
        {"time to full while not charging", withKeys({{"Time to Full Charge", 30LL}}), 0.40, {}, {}},
        {"time to full while charging",
         withKeys({{"Is Charging", true},
                   {"Power Source State", std::string("AC Power")},
                   {"Time to Full Charge", 30LL},
                   {"Time to Empty", 90LL}}),
         0.40,
         {},
         30},
    };
    for (const auto& c : cases) {
        const BatteryState s = BatteryMonitor::stateFrom(FakePowerSources::List{c.d}, false);
        EXPECT_TRUE(s.hasBattery) << c.name;
        EXPECT_DOUBLE_EQ(s.level, c.level) << c.name;
        EXPECT_EQ(s.minutesToEmpty, c.toEmpty) << c.name;
        EXPECT_EQ(s.minutesToFull, c.toFull) << c.name;
    }
    // Sources without a description or a type are skipped; a later internal battery wins.
    const BatteryState s = BatteryMonitor::stateFrom(
        FakePowerSources::List{std::nullopt, Description{{"Current Capacity", 3LL}},
                               FakePowerSources::battery(70), FakePowerSources::battery(20, true)},
        false);
    EXPECT_DOUBLE_EQ(s.level, 0.20);
    EXPECT_TRUE(s.pluggedIn);
}

TEST(BatteryMonitor, WithoutChangeNoticesItStillFollowsLowPowerMode) {
    FakePowerSources src;
    // The source refuses to be watched, so hasSource is false after the start, yet the monitor has
    // still taken its first reading.
    src.canWatchSources = false;
    src.setBattery(FakePowerSources::battery(50));
    BatteryMonitor m(src);
    m.start();
    m.start(); // once only
    EXPECT_FALSE(m.hasSource());
    // The second start returns without reading again, so the source was copied once.
    EXPECT_EQ(src.copies, 1);
    src.setBattery(FakePowerSources::battery(45));
    src.lowPower = true;
    src.fireLowPower();
    // The low power notice leads to a full new reading: the level has moved from 50 to 45 percent
    // without a notice from the source itself.
    EXPECT_DOUBLE_EQ(m.state->level, 0.45);
}

TEST(BatteryMonitor, NothingIsReadBeforeStartAndNothingFiresAfterTheMonitorIsGone) {
    FakePowerSources src;
    src.setBattery(FakePowerSources::battery(50));
    {
        // The inner block ends the monitor while its source lives on, which is the order in which
        // a leftover callback would show.
        BatteryMonitor m(src);
        EXPECT_EQ(src.copies, 0);
        m.start();
    }
    src.fire(); // must not touch the destroyed monitor
    // Still the one copy made by the start, so the notice fired after the monitor's end led to no
    // reading.
    EXPECT_EQ(src.copies, 1);
}
