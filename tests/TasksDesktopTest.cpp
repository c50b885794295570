#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QWidget>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

#include "Core/LocalCalendar.h"
#include "PrivateDesktop.h"
#include "TestEnv.h"

// The Tasks card of the real program on a desktop of its own, against a real vdir folder: typing a
// task into the open panel, the due-date popover's presets, ticking (also with the panel closing at
// once), the row menu's complete, snooze and delete, and the keyboard going back to the window that
// had it. Another program's to-do file keeps its own lines. Screenshots land in <build>/screenshots.
namespace {

using namespace vanto::test;

const QString kShots = QStringLiteral(VANTO_BINARY_DIR "/screenshots");
const char* kInner = "VANTO_TASKS_INNER";

QString run(const QString& program, const QStringList& args) {
    return runProgram(program, args);
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The program's top-level windows as xwininfo lists them (name, size, place).
std::vector<std::pair<QString, Rect>> programWindows() {
    std::vector<std::pair<QString, Rect>> out;
    static const QRegularExpression line(QStringLiteral(
        R"re(^\s*0x[0-9a-f]+ (?:"([^"]*)"|\(has no name\)): \("vanto"[^)]*\)\s+(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+))re"));
    for (const QString& l :
         run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")})
             .split(QLatin1Char('\n'))) {
        auto m = line.match(l);
        if (!m.hasMatch()) continue;
        out.push_back(
            {m.captured(1),
             {m.captured(4).toInt(), m.captured(5).toInt(), m.captured(2).toInt(), m.captured(3).toInt()}});
    }
    return out;
}

std::optional<Rect> openPanel() {
    for (const auto& [name, r] : programWindows())
        if (name == QStringLiteral("Tessaryl") && r.y == 0 && r.h > 150) return r;
    return std::nullopt;
}

// A window of the program below the panel's top row: the popover or a menu.
std::optional<Rect> popup(int minW, int maxW) {
    for (const auto& [name, r] : programWindows())
        if (r.y > 20 && r.w >= minW && r.w <= maxW && r.h > 40) return r;
    return std::nullopt;
}

QImage screenshot(const QString& name) {
    QDir().mkpath(kShots);
    const QString path = kShots + QLatin1Char('/') + name + QStringLiteral(".png");
    run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

void xdo(const QStringList& args) {
    run(QStringLiteral("xdotool"), args);
}
// A warp is no device motion, which the pointer monitor follows: nudge the pointer after it.
void moveTo(int x, int y) {
    xdo({QStringLiteral("mousemove"), QString::number(x), QString::number(y),
         QStringLiteral("mousemove_relative"), QStringLiteral("1"), QStringLiteral("0")});
    QThread::msleep(150);
}
void click(int x, int y, int button = 1) {
    moveTo(x, y);
    xdo({QStringLiteral("click"), QString::number(button)});
}
void key(const char* k) {
    xdo({QStringLiteral("key"), QString::fromLatin1(k)});
}

// The entry field: the widest run of its grey ground in the panel's lower part.
struct Field {
    int left = 0, right = 0, y = 0;
};
std::optional<Field> findField(const QImage& shot, const Rect& panel) {
    std::optional<Field> best;
    for (int y = panel.y + panel.h - 10; y > panel.y + panel.h / 2; --y) {
        int run = 0, start = 0;
        for (int x = panel.x; x < panel.x + panel.w; ++x) {
            const QRgb p = shot.pixel(x, y);
            const bool ground =
                qRed(p) >= 30 && qRed(p) <= 45 && qRed(p) == qGreen(p) && qGreen(p) == qBlue(p);
            if (ground) {
                if (run++ == 0) start = x;
            } else {
                if (run > 150 && (!best || run > best->right - best->left))
                    best = Field{start, start + run, y};
                run = 0;
            }
        }
    }
    if (!best) return best;
    // Its middle: up from the lowest line of the ground to its top.
    auto isGround = [&](int y) {
        const QRgb p = shot.pixel(best->left + 30, y);
        return qRed(p) >= 30 && qRed(p) <= 45;
    };
    int top = best->y;
    while (top > panel.y && isGround(top - 1))
        --top;
    best->y = (top + best->y) / 2;
    return best;
}

// The rows' ticks: runs of rows with a bright pixel in the ticks' column, above the field.
std::vector<int> tickRows(const QImage& shot, int left, int top, int bottom) {
    std::vector<int> centres;
    int start = -1, last = -100;
    for (int y = top; y < bottom; ++y) {
        bool bright = false;
        for (int x = left; x < left + 15 && !bright; ++x) {
            const QRgb p = shot.pixel(x, y);
            bright = std::max({qRed(p), qGreen(p), qBlue(p)}) > 110;
        }
        if (!bright) continue;
        if (y - last > 3) {
            if (start >= 0) centres.push_back((start + last) / 2);
            start = y;
        }
        last = y;
    }
    if (start >= 0) centres.push_back((start + last) / 2);
    return centres;
}

QStringList icsFiles(const QString& dir) {
    return QDir(dir).entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name);
}
QString read(const QString& path) {
    return QString::fromStdString(vanto::test::readFile(path.toStdString()));
}
// The one file whose summary is this.
QString fileOf(const QString& dir, const QString& summary) {
    for (const QString& f : icsFiles(dir))
        if (read(dir + QLatin1Char('/') + f)
                .contains(QStringLiteral("SUMMARY:") + summary + QStringLiteral("\r\n")) ||
            read(dir + QLatin1Char('/') + f)
                .contains(QStringLiteral("SUMMARY:") + summary + QStringLiteral("\n")))
            return dir + QLatin1Char('/') + f;
    return {};
}

QString dayStamp(int daysFromToday) {
    const auto t = vanto::LocalCalendar::addDays(std::chrono::system_clock::now(), daysFromToday).value();
    const auto f = vanto::LocalCalendar::fields(t);
    return QString::asprintf("%04d%02d%02d", f.year, f.month, f.day);
}

const char* kForeign =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other Program//EN\r\nBEGIN:VTODO\r\nUID:water-1\r\n"
    "DTSTAMP:20260201T000000Z\r\nSUMMARY:Water the plants\r\nDESCRIPTION:The big fern too\r\n"
    "X-OTHER-PROGRAM-FLAG:keep me\r\nCATEGORIES:Home\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";

} // namespace

TEST(TasksDesktop, RunsInADesktopOfItsOwn) {
    if (isInnerRun(kInner)) GTEST_SKIP() << "this is the inner run";
    EXPECT_EQ(runInDesktopOfItsOwn(kInner, QStringLiteral("TasksDesktopInner.*"), {}, 110000), 0);
}

TEST(TasksDesktopInner, TypingPickingTickingAndTheRowMenuChangeTheFiles) {
    if (!isInnerRun(kInner)) GTEST_SKIP() << "runs inside the desktop of the outer test";
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME"),
                  data = qEnvironmentVariable("XDG_DATA_HOME");
    ASSERT_FALSE(config.isEmpty() || data.isEmpty());
    QDir().mkpath(config + QStringLiteral("/vanto"));
    vanto::test::writeFile((config + QStringLiteral("/vanto/defaults.json")).toStdString(),
                           R"({"widgets":["tasks"],"widgetsVersion":4,"taskScope":"all","onboarded":true,)"
                           R"("gesture":"click"})");
    const QString list = data + QStringLiteral("/Vanto/Calendars/tasks");
    ASSERT_TRUE(QDir().mkpath(list));
    vanto::test::writeFile((list + QStringLiteral("/water.ics")).toStdString(), kForeign);

    // The user's own window has the keyboard before the panel opens.
    QWidget mine;
    mine.setWindowTitle(QStringLiteral("the user's window"));
    mine.setGeometry(100, 500, 300, 200);
    mine.show();
    mine.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return mine.isActiveWindow(); })) << "the test window has the keyboard";

    QProcess app;
    ASSERT_TRUE(startProgram(app));
    auto open = [&] {
        run(kProgram, {QStringLiteral("vanto://open")});
        return waitUntil([] { return openPanel().has_value(); });
    };
    ASSERT_TRUE(open()) << "the panel opens";
    Rect panel = *openPanel();
    moveTo(panel.x + panel.w / 2, 60);
    QThread::msleep(700); // the content fades in
    std::optional<Field> field;
    ASSERT_TRUE(waitUntil([&] {
        return (field = findField(screenshot(QStringLiteral("tasks-open")), panel)).has_value();
    })) << "no entry field in the open panel";
    const int fieldX = field->left + 60, calendarX = field->right - 15;

    // Click into the field, type, Return: a to-do due tomorrow at 9:00, and its row.
    click(fieldX, field->y);
    QThread::msleep(300);
    xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
         QStringLiteral("Call Ana tomorrow at 9am")});
    screenshot(QStringLiteral("tasks-typed"));
    key("Return");
    QString ana;
    ASSERT_TRUE(waitUntil([&] { return !(ana = fileOf(list, QStringLiteral("Call Ana"))).isEmpty(); }))
        << "no to-do was written";
    EXPECT_TRUE(read(ana).contains(
        QRegularExpression(QStringLiteral("DUE[^:\\n]*:") + dayStamp(1) + QStringLiteral("T090000"))))
        << read(ana).toStdString();

    // The popover's Tonight preset, then a task typed into the field that kept the keyboard.
    click(calendarX, field->y);
    std::optional<Rect> pop;
    ASSERT_TRUE(waitUntil([&] { return (pop = popup(240, 270)).has_value(); })) << "no popover";
    QThread::msleep(300);
    screenshot(QStringLiteral("tasks-popover"));
    EXPECT_TRUE(openPanel()) << "the popover holds the panel open";
    click(pop->x + pop->w / 2, pop->y + 12 + 17); // the middle preset
    moveTo(panel.x + panel.w / 2, 60);            // back over the panel, which the popover held open
    ASSERT_TRUE(waitUntil([&] { return !popup(240, 270); }));
    xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
         QStringLiteral("Buy milk")});
    key("Return");
    QString milk;
    ASSERT_TRUE(waitUntil([&] { return !(milk = fileOf(list, QStringLiteral("Buy milk"))).isEmpty(); }));
    EXPECT_TRUE(read(milk).contains(
        QRegularExpression(QStringLiteral("DUE[^:\\n]*:") + dayStamp(0) + QStringLiteral("T200000"))))
        << read(milk).toStdString();

    // Rows: Buy milk (tonight), Call Ana (tomorrow), Water the plants (no date).
    std::vector<int> rows;
    ASSERT_TRUE(waitUntil([&] {
        rows = tickRows(screenshot(QStringLiteral("tasks-rows")), field->left, panel.y + 66, field->y - 14);
        return rows.size() == 3;
    })) << "rows seen: "
        << rows.size();

    auto completed = [&](const QString& f) { return read(f).contains(QStringLiteral("STATUS:COMPLETED")); };
    auto rowsNow = [&](const char* shot, std::size_t expected) {
        QThread::msleep(300);
        return waitUntil([&] {
            rows = tickRows(screenshot(QString::fromLatin1(shot)), field->left, panel.y + 66, field->y - 14);
            return rows.size() == expected;
        });
    };
    // The row menu, opened on a row and walked with the keyboard.
    auto menuItem = [&](int row, int downs) {
        click(field->left + 60, rows[std::size_t(row)], 3);
        if (!waitUntil([] { return popup(100, 400).has_value(); })) return false;
        QThread::msleep(300); // drawn before it has the keyboard
        screenshot(QStringLiteral("tasks-row-menu"));
        for (int i = 0; i < downs; ++i)
            key("Down");
        key("Return");
        return true;
    };

    // Ticking completes after the delay.
    click(field->left + 7, rows[0]);
    EXPECT_FALSE(completed(milk)) << "not at once";
    ASSERT_TRUE(waitUntil([&] { return completed(milk); })) << read(milk).toStdString();

    // Call Ana, Water the plants: the menu snoozes the other program's task by an hour, keeping its lines.
    ASSERT_TRUE(rowsNow("tasks-after-tick", 2));
    ASSERT_TRUE(menuItem(1, 3));
    const QString water = list + QStringLiteral("/water.ics");
    ASSERT_TRUE(waitUntil([&] { return read(water).contains(QStringLiteral("DUE")); }))
        << read(water).toStdString();
    for (const char* kept :
         {"UID:water-1\r\n", "SUMMARY:Water the plants\r\n", "DESCRIPTION:The big fern too\r\n",
          "X-OTHER-PROGRAM-FLAG:keep me\r\n", "CATEGORIES:Home\r\n"})
        EXPECT_TRUE(read(water).contains(QString::fromLatin1(kept))) << kept << read(water).toStdString();

    // Water the plants (in an hour), Call Ana: Delete removes the file.
    ASSERT_TRUE(rowsNow("tasks-after-snooze", 2));
    ASSERT_TRUE(menuItem(1, 4));
    ASSERT_TRUE(waitUntil([&] { return !QFileInfo::exists(ana); })) << "Delete removes the file";

    // Done completes at once; the other program's lines are still there.
    ASSERT_TRUE(rowsNow("tasks-after-delete", 1));
    ASSERT_TRUE(menuItem(0, 1));
    ASSERT_TRUE(waitUntil([&] { return completed(water); })) << read(water).toStdString();
    for (const char* kept :
         {"UID:water-1\r\n", "DESCRIPTION:The big fern too\r\n", "X-OTHER-PROGRAM-FLAG:keep me\r\n"})
        EXPECT_TRUE(read(water).contains(QString::fromLatin1(kept))) << kept;

    // A tick whose panel closes at once still completes; the keyboard goes back to the user's window.
    click(fieldX, field->y);
    xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
         QStringLiteral("Post the letter")});
    key("Return");
    QString letter;
    ASSERT_TRUE(
        waitUntil([&] { return !(letter = fileOf(list, QStringLiteral("Post the letter"))).isEmpty(); }));
    ASSERT_TRUE(rowsNow("tasks-letter", 1));
    EXPECT_FALSE(mine.isActiveWindow()) << "the panel has the keyboard while typing";
    click(field->left + 7, rows[0]);
    run(kProgram, {QStringLiteral("vanto://close")});
    ASSERT_TRUE(waitUntil([] { return !openPanel(); }));
    ASSERT_TRUE(waitUntil([&] { return completed(letter); })) << "completed after the panel closed";
    EXPECT_TRUE(waitUntil([&] { return mine.isActiveWindow(); }))
        << "the keyboard is back with the user's window";

    app.terminate();
    ASSERT_TRUE(app.waitForFinished(5000));
    EXPECT_EQ(app.exitCode(), 0);
}
