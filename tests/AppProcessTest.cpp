#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>
#include <QProcessEnvironment>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TestEnv.h"

// Runs the real program on the private desktop.
namespace {
const QString kProgram = QStringLiteral(VANTO_BINARY_DIR "/src/vanto");

// The program handles a signal once /proc shows it caught; before that the default action would
// kill it, which is not what these tests are about.
bool waitUntilCatching(qint64 pid, int sig, int timeoutMs = 5000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        QFile f(QStringLiteral("/proc/%1/status").arg(pid));
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : f.readAll().split('\n')) {
                if (!line.startsWith("SigCgt:")) continue;
                bool ok = false;
                quint64 mask = line.mid(7).trimmed().toULongLong(&ok, 16);
                if (ok && (mask & (1ull << (sig - 1)))) return true;
            }
        }
        QThread::msleep(5);
    }
    return false;
}
} // namespace

TEST(AppProcess, VersionAndHelpPrintAndExitWithoutStarting) {
    const std::string runtime = vanto::test::makeTempDir("run");
    ::chmod(runtime.c_str(), 0700);
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime));
    struct Case {
        QStringList args;
        const char* begins;
    } cases[] = {
        {{"--version"}, "Tessaryl "},
        {{"--help"}, "Usage: vanto"},
        {{"vanto://open", "-h"}, "Usage: vanto"},
    };
    for (const auto& c : cases) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(kProgram, c.args);
        ASSERT_TRUE(p.waitForFinished(5000)) << c.args.join(' ').toStdString();
        EXPECT_EQ(p.exitCode(), 0);
        const QByteArray out = p.readAllStandardOutput();
        EXPECT_TRUE(out.startsWith(c.begins)) << out.toStdString();
        if (c.args.contains("--help")) {
            EXPECT_TRUE(out.contains("vanto://awake?minutes=N"));
        }
        EXPECT_FALSE(std::filesystem::exists(runtime + "/vanto")) << "nothing started, nothing forwarded";
    }
}

// Each test's copies get their own runtime and config folders, so tests running side by side never
// meet as "the running copy".
struct Folders {
    std::string runtime = vanto::test::makeTempDir("run");
    std::string config = vanto::test::makeTempDir("config");
    Folders() { ::chmod(runtime.c_str(), 0700); }
    void apply(QProcess& p) const {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(config));
        p.setProcessEnvironment(env);
    }
    std::string settingsFile() const { return config + "/vanto/defaults.json"; }
};

bool waitForFile(const std::string& path, int timeoutMs = 5000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        if (std::filesystem::exists(path)) return true;
        QThread::msleep(5);
    }
    return false;
}

// Whether the process shows a window whose title matches the pattern.
bool shownWindow(qint64 pid, const char* title) {
    QProcess search;
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                             QString::number(pid), QStringLiteral("--name"), QString::fromLatin1(title)});
    return search.waitForFinished(5000) && !search.readAllStandardOutput().trimmed().isEmpty();
}

TEST(AppProcess, ASecondCopyHandsOverAReopenAndLeavesTheFirstUntouched) {
    Folders f;
    QProcess first;
    f.apply(first);
    first.start(kProgram, {});
    ASSERT_TRUE(first.waitForStarted(5000));
    ASSERT_TRUE(waitUntilCatching(first.processId(), SIGTERM));
    ASSERT_TRUE(waitForFile(f.runtime + "/vanto/vanto.sock"));
    // The start stamps the home row's migration.
    std::string settings;
    QElapsedTimer s;
    s.start();
    while (s.elapsed() < 5000 && settings.find("\"widgetsVersion\": 4") == std::string::npos) {
        if (std::filesystem::exists(f.settingsFile())) settings = vanto::test::readFile(f.settingsFile());
        QThread::msleep(5);
    }
    EXPECT_NE(settings.find("\"widgetsVersion\": 4"), std::string::npos) << settings;

    QProcess second;
    f.apply(second);
    QElapsedTimer t;
    t.start();
    second.start(kProgram, {});
    ASSERT_TRUE(second.waitForFinished(1000));
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    // The first copy shows its settings window for the reopen it was given.
    QElapsedTimer w;
    w.start();
    while (w.elapsed() < 5000 && !shownWindow(first.processId(), "^Tessaryl Settings$")) QThread::msleep(20);
    EXPECT_TRUE(shownWindow(first.processId(), "^Tessaryl Settings$"));
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(vanto::test::readFile(f.settingsFile()), settings);

    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(5000));
    EXPECT_EQ(first.exitCode(), 0);
}

// A bus of its own, standing for both the session and the system bus, on which every service the
// program may ask at start is owned by a process that takes calls and never answers them (Qt's
// and our own synchronous calls wait 1 to 25 s each for such a service).
TEST(AppProcess, ServicesThatNeverAnswerDoNotHoldUpTheStart) {
    Folders f;
    QProcess bus;
    const QString dir = QString::fromStdString(vanto::test::makeTempDir("silentbus"));
    bus.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--nopidfile", "--print-address=1",
                                              "--address=unix:path=" + dir + "/bus"});
    ASSERT_TRUE(bus.waitForReadyRead(5000)) << "dbus-daemon did not start";
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();
    QProcess silent;
    silent.start(QStringLiteral(VANTO_TEST_DATA "/../silent-bus-service"),
                 {address, "org.freedesktop.login1", "net.hadess.PowerProfiles", "org.freedesktop.UPower",
                  "org.kde.StatusNotifierWatcher", "org.mpris.MediaPlayer2.spotify", "org.freedesktop.ScreenSaver",
                  "org.freedesktop.FileManager1"});
    ASSERT_TRUE(silent.waitForReadyRead(5000));
    ASSERT_EQ(silent.readLine().trimmed(), "ready");

    QProcess program;
    f.apply(program);
    auto env = program.processEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address);
    program.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    program.start(kProgram, {});
    ASSERT_TRUE(program.waitForStarted(5000));
    // The notch is drawn and the event loop takes requests (a frame too large to accept is read
    // and the connection dropped) long before the first of those waits would end.
    ASSERT_TRUE(waitForFile(f.runtime + "/vanto/vanto.sock"));
    QElapsedTimer w;
    w.start();
    while (w.elapsed() < 5000 && !shownWindow(program.processId(), ".*")) QThread::msleep(20);
    EXPECT_TRUE(shownWindow(program.processId(), ".*"));
    QLocalSocket peer;
    peer.connectToServer(QString::fromStdString(f.runtime + "/vanto/vanto.sock"));
    ASSERT_TRUE(peer.waitForConnected(1000));
    peer.write(QByteArray::fromHex("40000000"));
    EXPECT_TRUE(peer.waitForDisconnected(5000)) << "the event loop is not running";
    EXPECT_LT(t.elapsed(), 5000);

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    EXPECT_TRUE(program.waitForFinished(5000));
    for (QProcess* p : {&silent, &bus}) {
        p->kill();
        p->waitForFinished(5000);
    }
}

TEST(AppProcess, SnapshotModeExitsWithoutTouchingTheSettings) {
    Folders f;
    QProcess p;
    f.apply(p);
    auto env = p.processEnvironment();
    env.remove(QStringLiteral("DISPLAY")); // renders offscreen unless told otherwise: no display needed
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    // The argument after the flag names the folder whatever it is, an option's name included; the
    // folder is one of its own.
    p.setWorkingDirectory(QString::fromStdString(vanto::test::makeTempDir("cwd")));
    p.start(kProgram, {QStringLiteral("--snapshots"), QStringLiteral("--version")});
    ASSERT_TRUE(p.waitForFinished(60000)); // the scenes take a few seconds
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_FALSE(p.readAllStandardOutput().startsWith("Tessaryl ")) << "the version is no folder name";
    EXPECT_FALSE(std::filesystem::exists(f.config + "/vanto"));
    EXPECT_FALSE(std::filesystem::exists(f.runtime + "/vanto"));
}

TEST(AppProcess, EachTerminationSignalEndsItWithStatusZero) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        Folders f;
        QProcess p;
        f.apply(p);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(kProgram, {});
        ASSERT_TRUE(p.waitForStarted(5000));
        ASSERT_TRUE(waitUntilCatching(p.processId(), sig)) << sig;
        ::kill(static_cast<pid_t>(p.processId()), sig);
        ASSERT_TRUE(p.waitForFinished(5000)) << sig;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << sig;
        EXPECT_EQ(p.exitCode(), 0) << sig;
    }
}
