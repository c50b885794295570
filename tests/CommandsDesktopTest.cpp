#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <filesystem>
#include <gtest/gtest.h>
#include <algorithm>
#include <optional>

#include "PrivateDesktop.h"
#include "TestEnv.h"

// The real program driven from outside on a desktop with a tray host: the tray item, the hot key
// and URL commands handed over by later copies. The program's notch panel, its hot key grab and its
// tray item would disturb the other tests of the shared private desktop (and theirs this one), so
// the test runs itself again inside a desktop of its own with a tray, and the inner run does the
// work. Screenshots land in the build folder's "screenshots" folder.
namespace {

using namespace vanto::test;

const QString kShots = QStringLiteral(VANTO_BINARY_DIR "/screenshots");
const char* kInner = "VANTO_COMMANDS_INNER";

QString run(const QString& program, const QStringList& args, int* status = nullptr) {
    return runProgram(program, args, status);
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The windows of the tree as xwininfo lists them, with their class and whether one of their
// ancestors is the tray host.
struct Window {
    QString name, resClass;
    Rect at; // absolute
    bool inTray = false;
};
std::vector<Window> windows() {
    std::vector<Window> out;
    static const QRegularExpression line(
        QStringLiteral(R"re(^(\s*)0x[0-9a-f]+ (?:"([^"]*)"|\(has no name\)): \(([^)]*)\)\s+(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+))re"));
    std::vector<std::pair<int, bool>> stack; // indentation, is the tray host or inside it
    for (const QString& l : run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")})
                                .split(QLatin1Char('\n'))) {
        auto m = line.match(l);
        if (!m.hasMatch()) continue;
        const int indent = int(m.captured(1).size());
        while (!stack.empty() && stack.back().first >= indent) stack.pop_back();
        Window w;
        w.name = m.captured(2);
        w.resClass = m.captured(3);
        w.at = {m.captured(6).toInt(), m.captured(7).toInt(), m.captured(4).toInt(), m.captured(5).toInt()};
        w.inTray = !stack.empty() && stack.back().second;
        stack.emplace_back(indent, w.inTray || w.resClass.contains(QStringLiteral("trayer")));
        out.push_back(w);
    }
    return out;
}

std::optional<Rect> trayIcon() {
    for (const Window& w : windows())
        if (w.inTray && w.resClass.contains(QStringLiteral("\"vanto\""))) return w.at;
    return std::nullopt;
}

// The notch panel: the program's window along the top edge.
std::optional<Rect> notchPanel() {
    for (const Window& w : windows())
        if (!w.inTray && w.name == QStringLiteral("Tessaryl") && w.resClass.contains(QStringLiteral("\"vanto\"")) &&
            w.at.y == 0 && w.at.w > 50)
            return w.at;
    return std::nullopt;
}

QImage screenshot(const QString& name) {
    QDir().mkpath(kShots);
    const QString path = kShots + QLatin1Char('/') + name + QStringLiteral(".png");
    run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
    return QImage(path);
}

// How many pixels of the rectangle are bright (white or a strong colour).
int lightPixels(const QImage& img, const Rect& r) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (img.valid(x, y)) {
                const QRgb p = img.pixel(x, y);
                if (std::max({qRed(p), qGreen(p), qBlue(p)}) > 180) ++n;
            }
    return n;
}

int sendToRunningCopy(const QString& url) {
    int status = -1;
    run(kProgram, {url}, &status);
    return status;
}

void key(const char* keys) { run(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(keys)}); }

bool isOpen(const std::optional<Rect>& r) { return r && r->h > 150; }

// The screen (or a part of it) once it has stopped changing: springs and fades are done.
QImage settledShot(const QString& name, std::optional<Rect> part = std::nullopt) {
    auto cut = [&](const QImage& img) { return part ? img.copy(part->x, part->y, part->w, part->h) : img; };
    QImage last = cut(screenshot(name));
    waitUntil([&] {
        const QImage now = cut(screenshot(name));
        const bool same = now == last;
        last = now;
        return same;
    });
    return screenshot(name);
}

// The panel's frame once it has stopped moving.
std::optional<Rect> settledPanel() {
    std::optional<Rect> last = notchPanel();
    int still = 0;
    waitUntil([&] {
        const std::optional<Rect> now = notchPanel();
        const bool same = now && last && now->x == last->x && now->y == last->y && now->w == last->w && now->h == last->h;
        still = same ? still + 1 : 0;
        last = now;
        return still >= 2;
    });
    return last;
}

// The menu's picture in its window, to see a key take effect there.
QImage menuImage(const Rect& menu) { return screenshot(QStringLiteral("menu-now")).copy(menu.x, menu.y, menu.w, menu.h); }

// Types into an open menu. A menu is drawn before it has taken the keyboard, and a key typed before
// that goes elsewhere, never to the menu later: the first Down is typed again until the menu shows
// it took it, then the rest follow.
bool typeIntoMenu(const Rect& menu, int downs) {
    const QImage before = menuImage(menu);
    bool took = false;
    for (int attempt = 0; attempt < 5 && !took; ++attempt) {
        key("Down");
        took = waitUntil([&] { return menuImage(menu) != before; }, 1500);
    }
    if (!took) return false;
    for (int i = 1; i < downs; ++i) key("Down");
    key("Return");
    return true;
}

} // namespace

TEST(CommandsDesktop, RunsInADesktopOfItsOwnWithATray) {
    if (isInnerRun(kInner)) GTEST_SKIP() << "this is the inner run";
    EXPECT_EQ(runInDesktopOfItsOwn(kInner, QStringLiteral("CommandsDesktopInner.*"), {QStringLiteral("--tray")}, 90000),
              0);
}

TEST(CommandsDesktopInner, TrayHotKeyAndUrlCommandsDriveTheRunningCopy) {
    if (!isInnerRun(kInner)) GTEST_SKIP() << "runs inside the desktop of the outer test";
    // Welcomed already, so no welcome window comes up over what this test drives.
    vanto::test::writeFile(qEnvironmentVariable("XDG_CONFIG_HOME").toStdString() + "/vanto/defaults.json",
                           R"({"onboarded": true})");
    QProcess app;
    ASSERT_TRUE(startProgram(app));

    // The tray item shows the drawn screen with its notch in light ink on the dark panel.
    std::optional<Rect> icon;
    ASSERT_TRUE(waitUntil([&] { return (icon = trayIcon()).has_value(); })) << "no tray icon";
    ASSERT_TRUE(waitUntil([&] { return notchPanel().has_value(); }));
    int lit = 0;
    // The tray host may still move the icon while it lays itself out: its place is read again each time.
    ASSERT_TRUE(waitUntil(
        [&] {
            icon = trayIcon();
            return icon && (lit = lightPixels(screenshot(QStringLiteral("tray-icon")), *icon)) > 20;
        },
        10000))
        << "the icon is drawn";

    // A click opens the menu; pausing from it dims the icon, resuming gives the full icon back.
    auto trayMenu = []() -> std::optional<Rect> {
        for (const Window& w : windows())
            if (w.resClass.contains(QStringLiteral("\"vanto\"")) && w.at.w > 120 && w.at.h >= 100 && w.at.y > 300)
                return w.at;
        return std::nullopt;
    };
    auto menuUp = [&] { return trayMenu().has_value(); };
    // Down steps over Open Tessaryl, Open the Shelf and Keep Awake to the pause item. The tray host
    // may take the icon in before it listens to its clicks: a click that opens nothing is repeated.
    auto pauseFromTray = [&](const char* shot) {
        bool up = false;
        for (int attempt = 0; attempt < 4 && !up; ++attempt) {
            if (auto now = trayIcon()) icon = now;
            run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(icon->x + icon->w / 2),
                                            QString::number(icon->y + icon->h / 2), QStringLiteral("click"), QStringLiteral("1")});
            up = waitUntil(menuUp, 2000);
        }
        if (!up) return false;
        if (shot) screenshot(QString::fromLatin1(shot));
        if (!typeIntoMenu(*trayMenu(), 4)) return false;
        return waitUntil([&] { return !menuUp(); }, 8000);
    };
    // The icon's look settles to dimmed (paused) or full.
    auto iconLooks = [&](bool dimmed, const char* shot) {
        return waitUntil([&] {
            const int n = lightPixels(screenshot(QString::fromLatin1(shot)), *icon);
            return dimmed ? n < lit / 2 : n > lit / 2;
        });
    };
    ASSERT_TRUE(pauseFromTray("tray-menu")) << "no menu after a click on the icon";
    EXPECT_TRUE(iconLooks(true, "tray-icon-paused")) << "the paused icon is dimmed";
    ASSERT_TRUE(pauseFromTray(nullptr));
    EXPECT_TRUE(iconLooks(false, "tray-icon-resumed"));

    // Ctrl+Alt+N toggles the panel.
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("100"), QStringLiteral("500")});
    const Rect closed = *notchPanel();
    key("ctrl+alt+n");
    ASSERT_TRUE(waitUntil([] { return isOpen(notchPanel()); })) << "the hot key did not open the panel";
    settledShot(QStringLiteral("hotkey-open"), settledPanel());
    key("ctrl+alt+n");
    ASSERT_TRUE(waitUntil([] { return !isOpen(notchPanel()); })) << "the hot key did not close the panel";

    // The open panel's gear menu pauses through the same command: the panel closes, the icon dims.
    key("ctrl+alt+n");
    ASSERT_TRUE(waitUntil([] { return isOpen(notchPanel()); }));
    const std::optional<Rect> open = settledPanel();
    ASSERT_TRUE(isOpen(open));
    auto gearMenu = []() -> std::optional<Rect> {
        for (const Window& w : windows())
            if (w.resClass.contains(QStringLiteral("\"vanto\"")) && w.at.w > 100 && w.at.w < 400 && w.at.h >= 60 &&
                w.at.h < 200 && w.at.y < 100)
                return w.at;
        return std::nullopt;
    };
    // A warp is no device motion, which the pointer monitor follows: nudge the pointer after it. A
    // click the panel took before it saw the pointer there is repeated.
    bool gearUp = false;
    for (int attempt = 0; attempt < 4 && !gearUp && isOpen(notchPanel()); ++attempt) {
        run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(open->x + open->w - 69),
                                        QStringLiteral("15"), QStringLiteral("mousemove_relative"), QStringLiteral("1"),
                                        QStringLiteral("0"), QStringLiteral("click"), QStringLiteral("1")});
        gearUp = waitUntil([&] { return gearMenu().has_value(); }, 2000);
    }
    ASSERT_TRUE(gearUp) << "no gear menu";
    screenshot(QStringLiteral("gear-menu"));
    ASSERT_TRUE(typeIntoMenu(*gearMenu(), 2)); // Settings…, then the pause item
    EXPECT_TRUE(waitUntil([] { return !isOpen(notchPanel()); })) << "pausing closes the panel";
    EXPECT_TRUE(iconLooks(true, "tray-icon-paused-from-gear"));
    ASSERT_TRUE(pauseFromTray(nullptr));
    EXPECT_TRUE(iconLooks(false, "tray-icon-resumed-again"));
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("100"), QStringLiteral("500")});

    // URL commands from later copies: each copy hands its URL over and quits.
    EXPECT_EQ(sendToRunningCopy(QStringLiteral("vanto://open?tab=shelf")), 0);
    ASSERT_TRUE(waitUntil([] { return isOpen(notchPanel()); }));
    settledShot(QStringLiteral("url-open-shelf"), settledPanel());
    EXPECT_EQ(sendToRunningCopy(QStringLiteral("vanto://close")), 0);
    ASSERT_TRUE(waitUntil([] { return !isOpen(notchPanel()); }));

    EXPECT_EQ(sendToRunningCopy(QStringLiteral("vanto://demo?moment=volume&level=0.3")), 0);
    ASSERT_TRUE(waitUntil([&] { return notchPanel()->w > closed.w; }, 2000)) << "no level display";
    settledShot(QStringLiteral("url-demo-volume"), notchPanel());
    // The level display ends after its display time.
    ASSERT_TRUE(waitUntil([&] { return notchPanel()->w == closed.w; }, 5000));

    EXPECT_EQ(sendToRunningCopy(QStringLiteral("vanto://timer?minutes=5&label=Tea")), 0);
    ASSERT_TRUE(waitUntil([&] { return notchPanel()->w > closed.w; })) << "no timer beside the notch";
    const Rect live = *settledPanel();
    EXPECT_TRUE(waitUntil([&] {
        return lightPixels(screenshot(QStringLiteral("url-timer")), {live.x + live.w / 2, 0, live.w / 2, live.h}) > 10;
    })) << "the countdown is drawn";
    // Stopping it takes the live activity away again.
    EXPECT_EQ(sendToRunningCopy(QStringLiteral("vanto://timer?action=stop")), 0);
    EXPECT_TRUE(waitUntil([&] { return notchPanel()->w == closed.w; }));

    // A task whose text names a time of day becomes a reminder due then, in the user's list.
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    ASSERT_FALSE(data.isEmpty());
    const QString list = data + QStringLiteral("/Vanto/Calendars/tasks");
    ASSERT_TRUE(QDir().mkpath(list));
    vanto::test::writeFile((list + QStringLiteral("/components")).toStdString(), "VTODO\n"); // an empty list says it is one
    EXPECT_EQ(sendToRunningCopy(QStringLiteral("vanto://task?text=Call%20the%20dentist%20tomorrow%20at%209am")), 0);
    QString ics;
    ASSERT_TRUE(waitUntil([&] {
        const auto files = QDir(list).entryList({QStringLiteral("*.ics")}, QDir::Files);
        if (files.isEmpty()) return false;
        ics = QString::fromStdString(vanto::test::readFile((list + QLatin1Char('/') + files.first()).toStdString()));
        return true;
    })) << "no reminder was written";
    EXPECT_TRUE(ics.contains(QStringLiteral("SUMMARY:Call the dentist"))) << ics.toStdString();
    EXPECT_TRUE(ics.contains(QRegularExpression(QStringLiteral("DUE[^:\\n]*:\\d{8}T090000")))) << ics.toStdString();

    app.terminate();
    ASSERT_TRUE(app.waitForFinished(5000));
    EXPECT_EQ(app.exitCode(), 0);
}
