/*
 * Checks how the screen's backlight is read from a sysfs-like folder and set through the login
 * manager over D-Bus. Reading tests use the fixture folders as they are, while the stepping test
 * works on a copy that a fake login manager writes to, closing the loop from BrightnessMonitor
 * through the bus back to the files. The tests share the session bus, so the fake has to leave it
 * when its test ends.
 */
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Linux/BacklightSysfs.h"
#include "Model/Services/BrightnessMonitor.h"
#include "QtSpin.h"
#include "TestEnv.h"
#include "fakes/FakeKeyTap.h"
#include "fakes/FakeMainQueue.h"

using namespace vanto;
using namespace vanto::test;

namespace {

const std::string kData = std::string(VANTO_TEST_DATA) + "/backlight/";

// A copy of a fixture, so the fake login manager can write into it.
std::string copyFixture(const std::string& name) {
    // Each copy gets a new folder, which leaves the fixture unchanged for the tests that expect
    // its original level.
    const std::string dir = makeTempDir("backlight");
    std::filesystem::copy(kData + name, dir, std::filesystem::copy_options::recursive);
    return dir;
}

// The login manager's SetBrightness, on a connection of its own to the session bus: it writes the
// level into the fixture as the real one writes the device.
class FakeLogin final : public QDBusVirtualObject {
public:
    explicit FakeLogin(std::string root) : m_root(std::move(root)) {
        m_bus.registerService(QStringLiteral("org.freedesktop.login1"));
        m_bus.registerVirtualObject(QStringLiteral("/org/freedesktop/login1/session/auto"), this);
    }
    // Gives the name and path back, so that a test running later finds the bus without a login
    // manager again.
    ~FakeLogin() override {
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/login1/session/auto"));
        m_bus.unregisterService(QStringLiteral("org.freedesktop.login1"));
    }
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override {
        // False tells Qt the message wasn't handled here. The three arguments are the subsystem,
        // the device name and the raw level.
        if (m.member() != QLatin1String("SetBrightness") || m.arguments().size() != 3) return false;
        const auto args = m.arguments();
        calls.push_back(args[0].toString().toStdString() + " " + args[1].toString().toStdString() + " " +
                        std::to_string(args[2].toUInt()));
        const std::string dir = m_root + "/" + args[1].toString().toStdString();
        writeFile(dir + "/brightness", std::to_string(args[2].toUInt()) + "\n");
        // The test reads the result from this second file, so writing the requested level alone
        // wouldn't be enough.
        writeFile(dir + "/actual_brightness", std::to_string(args[2].toUInt()) + "\n");
        // Replies after both writes, so a caller that has its answer can already read the new
        // level.
        c.send(m.createReply());
        return true;
    }
    std::vector<std::string> calls;

private:
    std::string m_root;
    QDBusConnection m_bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-login"));
};

} // namespace

TEST(BacklightSysfs, ReadsThePanelsDevice) {
    struct Case {
        const char* fixture;
        std::optional<std::string> device;
        std::optional<float> level;
    };
    const Case cases[] = {
        {"laptop", "acpi_video0", 8.0f / 15}, // firmware before raw
        {"broken", "intel_backlight", 0.25f}, // a device without a scale is skipped
        {"desktop", std::nullopt, std::nullopt},
        {"missing", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        BacklightSysfs b(kData + c.fixture, QDBusConnection::sessionBus());
        EXPECT_EQ(b.device(), c.device) << c.fixture;
        EXPECT_EQ(b.canRead(), c.device.has_value()) << c.fixture;
        if (c.level) {
            ASSERT_TRUE(b.builtInDisplay());
            // A reading that is missing becomes -1, which is far from each expected level and
            // fails the check instead of throwing.
            EXPECT_NEAR(b.brightness(*b.builtInDisplay()).value_or(-1), *c.level, 1e-6) << c.fixture;
        } else {
            EXPECT_FALSE(b.builtInDisplay()) << c.fixture;
        }
    }
}

TEST(BacklightSysfs, CoarseScalesStillMoveOneUnit) {
    struct Case {
        float level;
        long long current, max, raw;
    };
    // The level times the maximum is rounded, then pushed one unit on if it would stay at the
    // current value. 0.5625 of 15 is 8.44, rounds to the current 8, and becomes 9; 0.5 is 7.5,
    // also rounds to 8, and becomes 7 as the request lies below. At either end there is nowhere
    // further to go, and 1.5 is held to the maximum of 7.
    const Case cases[] = {
        {0.5625f, 8, 15, 9}, {0.5f, 8, 15, 7},           {1.0f, 15, 15, 15},
        {0.0f, 0, 15, 0},    {0.625f, 3750, 7500, 4688}, {1.5f, 3, 7, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BacklightSysfs::rawTarget(c.level, c.current, c.max), c.raw) << c.level << " " << c.current;
}

TEST(BacklightSysfs, WithoutLoginManagerBrightnessCanNotBeSet) {
    BacklightSysfs b(kData + "laptop", QDBusConnection::sessionBus()); // no login manager on this bus
    EXPECT_TRUE(b.canRead());
    EXPECT_FALSE(b.canSet());
    EXPECT_FALSE(b.setBrightness(1, 0.75f));
}

TEST(BacklightSysfs, StepsGoThroughTheLoginManager) {
    const std::string root = copyFixture("laptop");
    FakeLogin login(root);
    BacklightSysfs b(root, QDBusConnection::sessionBus());
    // The fake is already on the bus at this point, which is what makes setting possible, in
    // contrast to the test above.
    ASSERT_TRUE(b.canSet());
    FakeMainQueue queue;
    FakeKeyTap keys;
    BrightnessMonitor monitor(b, keys, queue);
    std::vector<double> reports;
    monitor.onChange = [&](double v) { reports.push_back(v); };
    monitor.start();
    // 8/15 and a sixteenth is 0.5958, which snaps to 0.625: raw 9.375, so 9.
    monitor.step(true, false);
    // 0.625 and a sixteenth is 0.6875, or raw 10.3, so 10. Starting from the level in the file
    // would have asked for 9 a second time.
    monitor.step(true, false); // at once, before the answer: it steps from the level asked for
    // The calls travel over the bus, so the test waits for them to arrive. The reports carry the
    // levels asked for, not the raw values divided by 15.
    ASSERT_TRUE(spin([&] { return login.calls.size() == 2; }));
    EXPECT_EQ(login.calls, (std::vector<std::string>{"backlight acpi_video0 9", "backlight acpi_video0 10"}));
    EXPECT_EQ(reports, (std::vector<double>{0.625, 0.6875}));
    ASSERT_TRUE(spin([&] { return readFile(root + "/acpi_video0/actual_brightness") == "10\n"; }));
    // The new level must also come back through the reading side, as 10 of 15.
    ASSERT_TRUE(spin([&] { return b.brightness(1) == 10.0f / 15; }));
}
