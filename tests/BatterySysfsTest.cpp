/*
 * Runs the power_supply reader on recorded folders and checks the battery state that
 * BatteryMonitor::stateFrom makes of each copy. Most tests stop at that conversion or at the
 * filter for raw uevent buffers. The last one passes a reader on a temporary folder to a whole
 * AppModel through its power port, so that edits to the files travel through a read of the monitor
 * into the model's moments.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Linux/BatterySysfs.h"
#include "Model/Services/BatteryMonitor.h"
#include "Model/Shell/AppModel.h"
#include "Model/Shell/AppModelPorts.h"
#include "Model/Shell/Moment.h"
#include "Model/Shell/Prefs.h"
#include "TestEnv.h"
#include "fakes/FakeDefaultsStore.h"
#include "fakes/FakeHubPorts.h"
#include "fakes/FakeMainQueue.h"

using namespace vanto;
using namespace vanto::test;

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
    // Fields not set here keep their defaults, so the comparison also fails if the conversion
    // fills in one of them.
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
    // "held" is plugged in but neither charging nor full, so both times must stay empty. The last
    // two folders must give exactly the default state, with no leftover level or flags.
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
    // The s suffix keeps the zero bytes between the fields. As a plain C string the message would
    // end at the first one, leaving just the header.
    EXPECT_TRUE(BatterySysfs::isPowerSupplyEvent(
        "change@/devices/LNXSYSTM:00/PNP0C0A:00/power_supply/BAT0\0ACTION=change\0SUBSYSTEM=power_supply\0SEQNUM=9"s));
    EXPECT_FALSE(BatterySysfs::isPowerSupplyEvent("add@/devices/usb1\0ACTION=add\0SUBSYSTEM=usb\0"s));
    // The header alone names no subsystem, whatever its path says.
    EXPECT_FALSE(BatterySysfs::isPowerSupplyEvent("change@/x/SUBSYSTEM=power_supply"s));
    EXPECT_FALSE(BatterySysfs::isPowerSupplyEvent(""s));
}

// A fixture folder changed as the kernel would change it: each change notice becomes the hub's moment.
TEST(BatterySysfs, ChangesInTheFolderReachTheHubAsMoments) {
    // The test writes into the folder, so it works on a copy and leaves the shared fixture as it
    // was.
    const std::string root = makeTempDir("power");
    std::filesystem::copy(std::string(VANTO_TEST_DATA) + "/power_supply/discharging", root,
                          std::filesystem::copy_options::recursive);
    BatterySysfs sysfs(root);
    FakeMainQueue queue;
    FakeDefaultsStore store;
    Prefs prefs(store, [] { return Prefs::ToolsOnMachine{}; });
    FakeHubPorts fakes;
    AppModel::Ports ports = fakes.ports();
    ports.power = &sysfs;
    AppModel model(queue, prefs, ports);
    model.hasAnyNotchVisible = true;
    std::vector<Moment::Kind> kinds;
    // Subscribed before start(), so a moment raised during start-up would also land in the list
    // and break the exact comparison below.
    auto sub = model.moment.changes([&](const std::optional<Moment>& m) {
        if (m) kinds.push_back(m->kind());
    });
    model.start();
    // No read was asked for yet: start() alone has to load the folder.
    EXPECT_DOUBLE_EQ(model.battery->state->level, 0.57);

    writeFile(root + "/BAT0/capacity", "19\n");
    model.battery->read(false); // what the kernel's change event does
    // Both files change before the one read, so plugging in and charging arrive together and give
    // a single power moment.
    writeFile(root + "/AC/online", "1\n");
    writeFile(root + "/BAT0/status", "Charging\n");
    model.battery->read(false);
    EXPECT_EQ(kinds, (std::vector<Moment::Kind>{Moment::Kind::lowBattery, Moment::Kind::power}));
    EXPECT_TRUE(model.battery->state->charging);
    // The energy and power readings were not touched, so the time to empty goes away because of
    // the new status and mains line.
    EXPECT_FALSE(model.battery->state->minutesToEmpty);
}
