#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThread>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

#include "Linux/PowerAssertionsDBus.h"
#include "Model/Services/KeepAwake.h"
#include "TestEnv.h"
#include "fakes/FakeKeepAwakeSettings.h"
#include "fakes/FakeMainQueue.h"

using namespace vanto;
using Type = PowerAssertions::Type;

// A private bus of our own, standing for both the system and the session bus, with the fake
// logind and ScreenSaver service on it.
namespace {
const QStringList kIdle{"idle|Tessaryl|Tessaryl Keep Awake|block"};
const QStringList kScreen{"Tessaryl|Tessaryl Keep Awake (screen)"};

bool waitFor(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return true;
}

class InhibitBus : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_bus = new QProcess;
        const QString dir = QString::fromStdString(test::makeTempDir("bus"));
        s_bus->start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1",
                                     "--address=unix:path=" + dir + "/bus"});
        ASSERT_TRUE(s_bus->waitForReadyRead(5000)) << "dbus-daemon did not start";
        s_address = QString::fromUtf8(s_bus->readLine()).trimmed();
        s_fake = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", s_address);
        s_fake->setProcessEnvironment(env);
        s_fake->setProcessChannelMode(QProcess::ForwardedChannels);
        s_fake->start(VANTO_BINARY_DIR "/tests/FakeInhibitService", {});
        ASSERT_TRUE(s_fake->waitForStarted(5000));
        QDBusConnection c = QDBusConnection::connectToBus(s_address, "control");
        ASSERT_TRUE(waitFor([&] {
            return c.interface()->isServiceRegistered("org.freedesktop.login1").value();
        })) << "the fake service did not come up";
    }
    static void TearDownTestSuite() {
        for (QProcess* p : {s_fake, s_bus}) {
            if (!p) continue;
            p->kill();
            p->waitForFinished(5000);
            delete p;
        }
        s_fake = s_bus = nullptr;
    }
    void SetUp() override { call("Refuse", {false}); }

    static QDBusConnection bus(const char* name) { return QDBusConnection::connectToBus(s_address, name); }
    static QDBusMessage call(const QString& method, const QList<QVariant>& args = {}) {
        auto m = QDBusMessage::createMethodCall("org.vanto.FakeInhibit", "/org/vanto/FakeInhibit",
                                                "org.vanto.FakeInhibit", method);
        m.setArguments(args);
        return bus("control").call(m, QDBus::Block, 5000);
    }
    static QStringList locks() { return call("Locks").arguments().value(0).toStringList(); }
    static QStringList cookies() { return call("Cookies").arguments().value(0).toStringList(); }
    static bool nothingHeld() {
        return waitFor([] { return locks().isEmpty() && cookies().isEmpty(); });
    }

    static QProcess* s_bus;
    static QProcess* s_fake;
    static QString s_address;
};
QProcess* InhibitBus::s_bus = nullptr;
QProcess* InhibitBus::s_fake = nullptr;
QString InhibitBus::s_address;
} // namespace

TEST_F(InhibitBus, TakesAndGivesBackTheIdleLockAndTheScreenHold) {
    PowerAssertionsDBus a(bus("system"), bus("session"));
    EXPECT_TRUE(a.available());
    const auto idle = a.create(Type::preventUserIdleSystemSleep, "Tessaryl Keep Awake");
    const auto screen = a.create(Type::preventUserIdleDisplaySleep, "Tessaryl Keep Awake (screen)");
    EXPECT_NE(idle, 0u);
    EXPECT_NE(screen, 0u);
    EXPECT_NE(idle, screen);
    EXPECT_EQ(locks(), kIdle);
    EXPECT_EQ(cookies(), kScreen);

    a.release(idle);
    EXPECT_TRUE(waitFor([] { return locks().isEmpty(); })) << "closing the descriptor ends the lock";
    EXPECT_EQ(cookies(), kScreen);
    a.release(screen);
    EXPECT_TRUE(cookies().isEmpty());
    a.release(screen); // a second release is ignored
}

TEST_F(InhibitBus, KeepAwakeHoldsThemWhileOnAndGivesThemBackOnTurnOffAndOnQuit) {
    test::FakeMainQueue queue;
    test::FakeKeepAwakeSettings settings;
    PowerAssertionsDBus a(bus("system"), bus("session"));
    KeepAwake awake({queue, settings, &a});

    awake.turnOn(30);
    EXPECT_EQ(locks(), kIdle);
    EXPECT_EQ(cookies(), kScreen);
    awake.turnOff();
    EXPECT_TRUE(nothingHeld());

    awake.turnOn(0);
    EXPECT_EQ(locks(), kIdle);
    awake.cleanup();
    EXPECT_TRUE(nothingHeld());

    settings.screenOn = false;
    awake.turnOn(0);
    EXPECT_EQ(locks(), kIdle);
    EXPECT_TRUE(cookies().isEmpty()) << "no screen hold without the setting";
    awake.turnOff();
    EXPECT_TRUE(nothingHeld());
}

TEST_F(InhibitBus, ARefusedOrMissingServiceGivesNoHold) {
    call("Refuse", {true});
    PowerAssertionsDBus a(bus("system"), bus("session"));
    EXPECT_EQ(a.create(Type::preventUserIdleSystemSleep, "x"), 0u);
    EXPECT_EQ(a.create(Type::preventUserIdleDisplaySleep, "x"), 0u);

    // A bus that cannot be reached at all.
    PowerAssertionsDBus none(QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "none1"),
                             QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "none2"));
    EXPECT_FALSE(none.available());
    EXPECT_EQ(none.create(Type::preventUserIdleSystemSleep, "x"), 0u);
    EXPECT_EQ(none.create(Type::preventUserIdleDisplaySleep, "x"), 0u);
}

TEST_F(InhibitBus, EachTerminationSignalGivesTheHoldsBack) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", s_address);
        env.insert("DBUS_SYSTEM_BUS_ADDRESS", s_address);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(VANTO_BINARY_DIR "/tests/KeepAwakeSignalHelper", {});
        ASSERT_TRUE(p.waitForReadyRead(5000)) << sig;
        ASSERT_EQ(p.readLine().trimmed(), "ready") << sig;
        EXPECT_EQ(locks(), kIdle) << sig;
        EXPECT_EQ(cookies(), kScreen) << sig;
        ::kill(static_cast<pid_t>(p.processId()), sig);
        ASSERT_TRUE(p.waitForFinished(5000)) << sig;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << sig;
        EXPECT_EQ(p.exitCode(), 0) << sig;
        // The fake keeps a screen hold until it is given back, so an empty list shows the clean-up ran.
        EXPECT_TRUE(nothingHeld()) << sig;
    }
}
