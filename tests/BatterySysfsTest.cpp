#include <gtest/gtest.h>
#include <string>

#include "Features/Battery.h"
#include "Platform/Linux/BatterySysfs.h"

using namespace vanto;

namespace {
BatteryState readFixture(const std::string& name) {
    BatterySysfs sysfs(std::string(VANTO_TEST_DATA) + "/power_supply/" + name);
    return BatteryMonitor::stateFrom(sysfs.copy(), false);
}
} // namespace

TEST(BatterySysfs, FixtureFoldersGiveTheBatteryState) {
    struct Case {
        const char* folder;
        BatteryState expected;
    };
    auto st = [](double level, bool plugged, bool charging, bool full, std::optional<int> toEmpty,
                 std::optional<int> toFull) {
        BatteryState s;
        s.hasBattery = true;
        s.level = level;
        s.pluggedIn = plugged;
        s.charging = charging;
        s.fullyCharged = full;
        s.minutesToEmpty = toEmpty;
        s.minutesToFull = toFull;
        return s;
    };
    const Case cases[] = {
        // 28.5 Wh at 9.5 W is three hours; the mouse battery at 5 % is not the machine's.
        {"discharging", st(0.57, false, false, false, 180, {})},
        {"charging", st(0.80, true, true, false, {}, 25)},
        {"full", st(1.0, true, false, true, {}, {})},
        {"held", st(0.80, true, false, false, {}, {})},
        // 1.2 Ah at 0.6 A (reported negative while discharging) is two hours.
        {"counters", st(0.25, false, false, false, 120, {})},
        {"desktop", BatteryState{}},
        {"removed", BatteryState{}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readFixture(c.folder), c.expected) << c.folder;
}

TEST(BatterySysfs, MissingRootIsNoBattery) {
    BatterySysfs sysfs("/nonexistent/power_supply");
    EXPECT_FALSE(sysfs.available());
    EXPECT_FALSE(sysfs.copy());
    EXPECT_EQ(BatteryMonitor::stateFrom(sysfs.copy(), false), BatteryState{});
}

TEST(BatterySysfs, RecognisesPowerSupplyUevents) {
    using namespace std::string_literals;
    EXPECT_TRUE(BatterySysfs::isPowerSupplyEvent(
        "change@/devices/LNXSYSTM:00/PNP0C0A:00/power_supply/BAT0\0ACTION=change\0SUBSYSTEM=power_supply\0SEQNUM=9"s));
    EXPECT_FALSE(BatterySysfs::isPowerSupplyEvent("add@/devices/usb1\0ACTION=add\0SUBSYSTEM=usb\0"s));
    // The header alone names no subsystem, whatever its path says.
    EXPECT_FALSE(BatterySysfs::isPowerSupplyEvent("change@/x/SUBSYSTEM=power_supply"s));
    EXPECT_FALSE(BatterySysfs::isPowerSupplyEvent(""s));
}
