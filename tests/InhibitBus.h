/*
 * Starts a bus daemon and a fake service process once per suite and lets tests ask that service
 * what is held. SetUpTestSuite fills s_address, which bus and call need to connect. The queries
 * locks, cookies and nothingHeld all go through call on the connection named "control".
 */
#pragma once

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

#include "TestEnv.h"

namespace vanto::test {

// A private bus of our own, standing for both the system and the session bus, with the fake
// logind and ScreenSaver service on it.
inline const QStringList kIdle{"idle|Tessaryl|Tessaryl Keep Awake|block"};
inline const QStringList kScreen{"Tessaryl|Tessaryl Keep Awake (screen)"};

// The condition is tested before the clock, so it runs at least once even with ms at 0. Qt events
// are processed between tries, so signals still arrive while a test waits.
inline bool waitFor(const std::function<bool()>& done, int ms = 5000) {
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
        const QString dir = QString::fromStdString(makeTempDir("bus"));
        s_bus->start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1",
                                     "--address=unix:path=" + dir + "/bus"});
        ASSERT_TRUE(s_bus->waitForReadyRead(5000)) << "dbus-daemon did not start";
        // The daemon prints its address on descriptor 1; trimmed drops the newline, which would
        // otherwise become part of the address.
        s_address = QString::fromUtf8(s_bus->readLine()).trimmed();
        s_fake = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", s_address);
        s_fake->setProcessEnvironment(env);
        s_fake->setProcessChannelMode(QProcess::ForwardedChannels);
        s_fake->start(VANTO_BINARY_DIR "/tests/FakeInhibitService", {});
        ASSERT_TRUE(s_fake->waitForStarted(5000));
        QDBusConnection c = QDBusConnection::connectToBus(s_address, "control");
        // A started process may not own its bus name yet, so the suite waits for the registration.
        ASSERT_TRUE(waitFor([&] {
            return c.interface()->isServiceRegistered("org.freedesktop.login1").value();
        })) << "the fake service did not come up";
    }
    static void TearDownTestSuite() {
        for (QProcess* p : {s_fake, s_bus}) {
            // A failed assertion in SetUpTestSuite returns early and can leave s_fake null.
            if (!p) continue;
            p->kill();
            p->waitForFinished(5000);
            delete p;
        }
        s_fake = s_bus = nullptr;
    }
    // The service outlives single tests, so a refusal set by one would carry over into the next.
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
    // Polls, because a release may reach the service a little later.
    static bool nothingHeld() {
        return waitFor([] { return locks().isEmpty() && cookies().isEmpty(); });
    }

    static inline QProcess* s_bus = nullptr;
    static inline QProcess* s_fake = nullptr;
    static inline QString s_address;
};

} // namespace vanto::test
