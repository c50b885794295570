#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>

#include "PrivateDesktop.h"
#include "TestEnv.h"

// The real program on a private desktop with a window manager: the welcome window of a first
// start, and the settings window coming to the front over another program's window.
namespace {

using namespace vanto::test;

const QString kShots = QStringLiteral(VANTO_BINARY_DIR "/renders");
const char* kInner = "VANTO_SETTINGS_FRONT_INNER";

QString run(const QString& program, const QStringList& args) {
    return runProgram(program, args).trimmed();
}

// The visible windows of a process whose title matches the pattern.
QString windowOf(qint64 pid, const QString& title) {
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"), title})
        .section(QLatin1Char('\n'), 0, 0);
}

// The visible window of a process with the given client size (the welcome window shares its title
// with the notch panels).
QString windowSized(qint64 pid, int w, int h) {
    const QString ids =
        run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--pid"), QString::number(pid)});
    for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString geo = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), id});
        if (geo.contains(QStringLiteral("Geometry: %1x%2").arg(w).arg(h))) return id;
    }
    return {};
}

QString activeWindow() {
    return run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
}

void screenshot(const QString& name) {
    std::filesystem::create_directories(kShots.toStdString());
    run(QStringLiteral("import"),
        {QStringLiteral("-window"), QStringLiteral("root"), kShots + QLatin1Char('/') + name});
}

std::string settingsFile() {
    return qEnvironmentVariable("XDG_CONFIG_HOME").toStdString() + "/vanto/defaults.json";
}

struct App {
    QProcess p;
    QElapsedTimer started;
    App() {
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        started.start();
        p.start(kProgram, {});
    }
    ~App() {
        ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
        p.waitForFinished(5000);
    }
};

} // namespace

TEST(SettingsFront, RunsInADesktopOfItsOwnWithAWindowManager) {
    if (isInnerRun(kInner)) GTEST_SKIP() << "this is the inner run";
    EXPECT_EQ(runInDesktopOfItsOwn(kInner, QStringLiteral("SettingsFrontInner.*"), {QStringLiteral("--wm")}),
              0);
}

TEST(SettingsFrontInner, TheWelcomeComesOnceAndSettingsComeToTheFrontOverAnotherProgram) {
    if (!isInnerRun(kInner)) GTEST_SKIP() << "runs inside the desktop of the outer test";
    ASSERT_FALSE(std::filesystem::exists(settingsFile()));
    {
        // A first start: the welcome window, not before 0.6 s; closing it by the window manager
        // counts as welcomed.
        App app;
        QString welcome;
        ASSERT_TRUE(
            waitUntil([&] { return !(welcome = windowSized(app.p.processId(), 520, 560)).isEmpty(); }));
        EXPECT_GE(app.started.elapsed(), 600);
        ASSERT_TRUE(waitUntil([&] { return activeWindow() == welcome; }));
        screenshot(QStringLiteral("welcome-desktop.png"));
        run(QStringLiteral("xdotool"),
            {QStringLiteral("key"), QStringLiteral("--window"), welcome, QStringLiteral("alt+F4")});
        ASSERT_TRUE(waitUntil([&] { return windowSized(app.p.processId(), 520, 560).isEmpty(); }));
        ASSERT_TRUE(waitUntil([&] {
            return vanto::test::readFile(settingsFile()).find("\"onboarded\": true") != std::string::npos;
        }));
    }
    App app;
    ASSERT_TRUE(waitUntil([&] {
        return std::filesystem::exists(qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString() +
                                       "/vanto/vanto.sock");
    }));
    // Another program's window is active.
    QProcess other;
    other.start(QStringLiteral("xlogo"), {QStringLiteral("-geometry"), QStringLiteral("900x700+300+150")});
    QString logo;
    ASSERT_TRUE(waitUntil([&] {
        logo = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                               QStringLiteral("--class"), QStringLiteral("^xlogo$")});
        return !logo.isEmpty();
    }));
    run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), logo});
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == logo; }));
    // The user works in it just now, so the window manager's focus-stealing prevention is on guard.
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("700"), QStringLiteral("750"),
                                    QStringLiteral("click"), QStringLiteral("1")});

    // A second copy hands over the URL; the running copy's settings window takes the front.
    run(kProgram, {QStringLiteral("vanto://settings?page=home")});
    QString settings;
    ASSERT_TRUE(waitUntil([&] {
        return !(settings = windowOf(app.p.processId(), QStringLiteral("^Tessaryl Settings$"))).isEmpty();
    }));
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == settings; })) << activeWindow().toStdString();
    screenshot(QStringLiteral("settings-in-front.png"));
    // No welcome the second time.
    EXPECT_TRUE(windowSized(app.p.processId(), 520, 560).isEmpty());

    // Behind the other program again, then reopened by a plain second start: the same window.
    run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), logo});
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == logo; }));
    run(kProgram, {});
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == settings; })) << activeWindow().toStdString();
    other.kill();
    other.waitForFinished(3000);
}
