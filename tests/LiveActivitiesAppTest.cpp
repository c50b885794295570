#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <gtest/gtest.h>
#include <optional>

#include "OtherXClient.h"
#include "PrivateDesktop.h"
#include "PulseTestSupport.h"
#include "RenderTools.h"
#include "SettingsTestEnv.h"
#include "TestEnv.h"
#include "UI/Settings/SettingsView.h"
#include "UI/Settings/SettingsWindow.h"

// The real program's settings window, driven with the pointer and the keyboard: choosing to show the
// level instead of the system's pop-up takes the volume keys, so a key press steps the sound server's
// default sink; choosing the system's pop-up again gives them back.
using namespace vanto;
using namespace vanto::test;

namespace {

const char* kInner = "VANTO_LEVELS_APP_INNER";

std::string settingsFile() {
    return qEnvironmentVariable("XDG_CONFIG_HOME").toStdString() + "/vanto/defaults.json";
}

QStringList visibleWindows(qint64 pid) {
    return runProgram(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                  QStringLiteral("--pid"), QString::number(pid)})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The program's settings window: its id and its client area on the screen.
struct Found {
    QString id;
    QRect area;
};
std::optional<Found> settingsWindow(qint64 pid) {
    const QString id =
        runProgram(QStringLiteral("xdotool"),
                   {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"),
                    QStringLiteral("^Tessaryl Settings$")})
            .section(QLatin1Char('\n'), 0, 0);
    if (id.isEmpty()) return std::nullopt;
    const QString geo = runProgram(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), id});
    static const QRegularExpression re(QStringLiteral(R"(Position: (-?\d+),(-?\d+).*Geometry: (\d+)x(\d+))"),
                                       QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(geo);
    if (!m.hasMatch()) return std::nullopt;
    return Found{id, QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                           m.captured(4).toInt())};
}

void xdotool(const QStringList& args) {
    runProgram(QStringLiteral("xdotool"), args);
}

// Where the level display's picker and the volume sample sit in a settings window of that size,
// with the page as the program shows it here (no readable backlight, so the brightness note is up):
// the same window built in this process lays the page out with the same code and fonts.
struct Places {
    QPoint picker, volumeSample;
};
std::optional<Places> placesIn(QSize size) {
    SettingsTestEnv t;
    t.fakes.backlight.readable = false;
    t.app = std::make_unique<AppModel>(t.queue, *t.prefs, t.fakes.ports());
    t.env.reset(new SettingsEnvironment{*t.prefs, *t.app, t.updater, &t.login});
    t.prefs->hudMode = HUDMode::alongside;
    SettingsWindow mirror(*t.env);
    mirror.show(SettingsPage::alerts);
    SettingsView& view = *mirror.window();
    view.resize(size);
    settle();
    auto centre = [&](QWidget* w) { return w->mapTo(&view, w->rect().center()); };
    auto* picker = control<QComboBox>(view, "hudMode");
    auto* volume = control<QPushButton>(view, "sampleVolume");
    std::optional<Places> at;
    if (picker && volume && volume->visibleRegion().boundingRect() == volume->rect())
        at = Places{centre(picker), centre(volume)};
    view.hide();
    settle();
    return at;
}

// The notch panel's width: the program's window along the top edge.
int panelWidth(qint64 pid) {
    for (const QString& id : visibleWindows(pid)) {
        const QString geo = runProgram(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), id});
        static const QRegularExpression re(QStringLiteral(R"(Position: (-?\d+),0 .*Geometry: (\d+)x(\d+))"),
                                           QRegularExpression::DotMatchesEverythingOption);
        const auto m = re.match(geo);
        if (m.hasMatch() && m.captured(3).toInt() < 150) return m.captured(2).toInt();
    }
    return -1;
}

} // namespace

TEST(LiveActivitiesApp, RunsInADesktopOfItsOwn) {
    if (isInnerRun(kInner)) GTEST_SKIP() << "this is the inner run";
    EXPECT_EQ(runInDesktopOfItsOwn(kInner, QStringLiteral("LiveActivitiesAppInner.*")), 0);
}

TEST(LiveActivitiesAppInner, ThePageTakesTheVolumeKeysAndGivesThemBack) {
    if (!isInnerRun(kInner)) GTEST_SKIP() << "runs inside the desktop of the outer test";
    writeFile(settingsFile(), R"({"onboarded": true, "hudMode": "alongside", "mediaBesideNotch": false})");
    pactl("set-sink-volume vanto_speakers 50%");
    QProcess app;
    ASSERT_TRUE(startProgram(app));
    const qint64 pid = app.processId();

    runProgram(kProgram, {QStringLiteral("vanto://settings?page=alerts")});
    std::optional<Found> window;
    ASSERT_TRUE(waitUntil([&] { return (window = settingsWindow(pid)).has_value(); }));
    const std::optional<Places> places = placesIn(window->area.size());
    ASSERT_TRUE(places.has_value()) << "the page does not fit the window";
    const QPoint at = window->area.topLeft() + places->picker;

    // Opens the picker with the pointer and moves its highlight with the keyboard.
    auto choose = [&](const char* move) {
        const int before = int(visibleWindows(pid).size());
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                 QStringLiteral("click"), QStringLiteral("1")});
        if (!waitUntil([&] { return int(visibleWindows(pid).size()) > before; })) {
            QGuiApplication::primaryScreen()->grabWindow(0).toImage().save(
                QStringLiteral(VANTO_BINARY_DIR "/renders/debug-click.png"));
            qWarning() << "window" << window->area << "picker" << at << visibleWindows(pid);
            return false;
        }
        xdotool({QStringLiteral("key"), QString::fromLatin1(move), QStringLiteral("Return")});
        return true;
    };
    auto stored = [](const char* mode) {
        return readFile(settingsFile()).find(std::string("\"hudMode\": \"") + mode + "\"") !=
               std::string::npos;
    };
    auto press = [] { xdotool({QStringLiteral("key"), QStringLiteral("XF86AudioRaiseVolume")}); };

    // "Instead of the system's pop-up": written at once, and the keys are taken on the next turn.
    ASSERT_TRUE(choose("Down")) << "the picker did not open";
    ASSERT_TRUE(waitUntil([&] { return stored("replace"); })) << readFile(settingsFile());
    const long before = sinkRawVolume("vanto_speakers");
    ASSERT_TRUE(waitUntil(
        [&] {
            press();
            return waitUntil([&] { return sinkRawVolume("vanto_speakers") != before; }, 1000);
        },
        10000))
        << pactl("get-sink-volume vanto_speakers");
    EXPECT_EQ(sinkRawVolume("vanto_speakers") - before, 65536 / 16);
    QImage shot(QGuiApplication::primaryScreen()->grabWindow(0).toImage());
    saveRender(shot.copy(window->area), "app-settings-levels-replace");

    // "Alongside the system's pop-up": the key is free for another program again, and its press goes
    // there, not to the sink.
    ASSERT_TRUE(choose("Up")) << "the picker did not open";
    ASSERT_TRUE(waitUntil([&] { return stored("alongside"); })) << readFile(settingsFile());
    OtherXClient other;
    ASSERT_TRUE(waitUntil([&] { return other.grab(OtherXClient::kRaiseVolume, 0); }))
        << "the program keeps the key";
    const long level = sinkRawVolume("vanto_speakers");
    press();
    EXPECT_TRUE(other.pressArrives());
    EXPECT_EQ(sinkRawVolume("vanto_speakers"), level);
    other.ungrab();

    // The volume sample shows the level display in the notch: the panel widens by 74 on each side.
    const int closed = panelWidth(pid);
    ASSERT_GT(closed, 0);
    const QPoint sample = window->area.topLeft() + places->volumeSample;
    xdotool({QStringLiteral("mousemove"), QString::number(sample.x()), QString::number(sample.y()),
             QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_TRUE(waitUntil([&] { return panelWidth(pid) >= closed + 2 * 74; })) << panelWidth(pid);
    saveRender(drawnScreenTop(), "app-settings-volume-sample");

    app.terminate();
    ASSERT_TRUE(app.waitForFinished(5000));
    EXPECT_EQ(app.exitCode(), 0);
}
