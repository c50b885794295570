/*
 * Tests the D-Bus side of keeping the machine awake against fake services, looking both at the ids
 * create() returns and at what the services say is held. An idle lock lasts as long as a file
 * descriptor is open, while a screen hold is a cookie that has to be given back. The same checks
 * are made on PowerAssertionsDBus alone, through KeepAwake, and on a separate process ended by a
 * signal. An id of 0 means that no hold was taken.
 */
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

#include "InhibitBus.h"
#include "Linux/PowerAssertionsDBus.h"
#include "Model/Services/KeepAwake.h"
#include "TestEnv.h"
#include "fakes/FakeKeepAwakeSettings.h"
#include "fakes/FakeMainQueue.h"
#include "fakes/UnavailableSystemPorts.h"

using namespace vanto;
using Type = PowerAssertions::Type;
using test::InhibitBus;
using test::kIdle;
using test::kScreen;
using test::waitFor;

// The fake logind and ScreenSaver service on a private bus of its own (InhibitBus.h).
TEST_F(InhibitBus, TakesAndGivesBackTheIdleLockAndTheScreenHold) {
    PowerAssertionsDBus a(bus("system"), bus("session"));
    EXPECT_TRUE(a.available());
    const auto idle = a.create(Type::preventUserIdleSystemSleep, "Tessaryl Keep Awake");
    const auto screen = a.create(Type::preventUserIdleDisplaySleep, "Tessaryl Keep Awake (screen)");
    EXPECT_NE(idle, 0u);
    EXPECT_NE(screen, 0u);
    // The holds come from two different services, yet release() takes just the id, so the ids must
    // not clash.
    EXPECT_NE(idle, screen);
    EXPECT_EQ(locks(), kIdle);
    EXPECT_EQ(cookies(), kScreen);

    a.release(idle);
    // The service learns of a closed descriptor in its own time, so this is polled, while the
    // released cookie below is checked straight away.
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
    UnavailableSystemPorts none;
    // Built last and so destroyed first, while the queue, the settings and the assertions it
    // refers to still exist.
    KeepAwake awake({queue, settings, a, none.commands, none.alert, none.powerSources});

    awake.turnOn(30);
    EXPECT_EQ(locks(), kIdle);
    EXPECT_EQ(cookies(), kScreen);
    awake.turnOff();
    EXPECT_TRUE(nothingHeld());

    awake.turnOn(0);
    EXPECT_EQ(locks(), kIdle);
    // Here the holds have to go without turnOff() being called.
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
    // Set before the object is made, so both requests below meet a service that answers with a
    // refusal.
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
        // Both buses point at the private one, so the helper reaches the fakes and not the
        // services of the machine running the tests.
        env.insert("DBUS_SESSION_BUS_ADDRESS", s_address);
        env.insert("DBUS_SYSTEM_BUS_ADDRESS", s_address);
        p.setProcessEnvironment(env);
        // Error output stays apart, so a warning from the helper cannot take the place of the
        // "ready" line.
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(VANTO_BINARY_DIR "/tests/KeepAwakeSignalHelper", {});
        ASSERT_TRUE(p.waitForReadyRead(5000)) << sig;
        // Waiting for this line keeps the signal from arriving before the helper has taken its
        // holds, as the two checks below confirm.
        ASSERT_EQ(p.readLine().trimmed(), "ready") << sig;
        EXPECT_EQ(locks(), kIdle) << sig;
        EXPECT_EQ(cookies(), kScreen) << sig;
        ::kill(static_cast<pid_t>(p.processId()), sig);
        ASSERT_TRUE(p.waitForFinished(5000)) << sig;
        // A signal left to its default action would end the process as a crash exit; a normal exit
        // with code 0 shows the helper caught it and quit in order.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << sig;
        EXPECT_EQ(p.exitCode(), 0) << sig;
        // The fake keeps a screen hold until it is given back, so an empty list shows the clean-up ran.
        EXPECT_TRUE(nothingHeld()) << sig;
    }
}
