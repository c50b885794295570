/*
 * Starts the program with its own settings, data and file handlers, then drives it through
 * command-line tools that move the pointer, press keys and take pictures of the screen. Nothing
 * inside the program is reachable, so progress is read from its window's size, the saved shelf
 * file, the clipboard, a handler's log and two helpers living in this process, a D-Bus service and
 * a drop window. The steps form one chain: the pastes create the tiles, the tiles are located in a
 * screenshot, and the later clicks and the drag reuse those positions. Waits poll with a time
 * limit.
 */
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

#include "Core/ShelfStorage.h"
#include "PulseTestSupport.h"
#include "RenderTools.h"
#include "ShelfTestSupport.h"
#include "TestEnv.h"

// The real program on the private desktop, driven from outside as a user would: things put on the
// clipboard with xclip are pasted onto the Shelf tab with Ctrl+V, tiles are double-clicked, dragged
// out onto a window of this test and asked to show their file in the file manager, which this test
// serves on the session bus.
namespace {

using vanto::test::sandboxRoot;
using vanto::test::spinUntil;

const QString kProgram = QStringLiteral(VANTO_BINARY_DIR "/src/vanto");

// Gives back what the tool printed, after waiting up to 10 seconds.
QString run(const QString& program, const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.start(program, args);
    // A null input means none was passed. Otherwise the channel is closed after writing, because a
    // tool such as xclip reads until its input ends.
    if (!input.isNull()) {
        p.write(input);
        p.closeWriteChannel();
    }
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

void xdotool(const QStringList& args) {
    run(QStringLiteral("xdotool"), args);
}

// Asks for the visible windows of the process and takes the first one that touches the top of the
// screen and is wider than one pixel. With no match it returns an empty rectangle of width and
// height 0, so callers can simply poll until it grows.
QRect panelOf(qint64 pid) {
    for (const QString& id :
         run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)}).split('\n')) {
        if (id.trimmed().isEmpty()) continue;
        for (const QString& line : run("xwininfo", {"-id", id.trimmed()}).split('\n')) {
            const QString g = line.trimmed();
            int w = 0, h = 0, x = 0, y = 0;
            // The 10 skips the text "-geometry " itself, and all four numbers must be read for the
            // line to count.
            if (g.startsWith("-geometry ") &&
                std::sscanf(g.toLatin1().constData() + 10, "%dx%d+%d+%d", &w, &h, &x, &y) == 4 && w > 1 &&
                y == 0)
                return QRect(x, y, w, h);
        }
    }
    return {};
}

// Captures the whole screen, so a position in the picture is also a pointer position. If the
// capture fails, the image is null.
QImage screenshot(const QString& name) {
    QDir().mkpath(VANTO_BINARY_DIR "/screenshots");
    const QString path = QStringLiteral(VANTO_BINARY_DIR "/screenshots/") + name + ".png";
    run("import", {"-window", "root", path});
    return QImage(path);
}

// The middle of the small white page a text tile shows, found in the panel's picture.
QPoint textTile(const QImage& img, const QRect& panel) {
    // Goes row by row and stops at the first point where four corners, 40 apart across and 45
    // down, are all nearly white. The point returned is 20 and 22 further in, the middle of that
    // patch.
    for (int y = panel.top() + 30; y < panel.bottom(); ++y)
        for (int x = panel.left(); x < panel.right(); ++x) {
            auto white = [&](int dx, int dy) {
                // Points outside the picture count as not white, which also makes a null
                // screenshot find nothing.
                return img.valid(x + dx, y + dy) && qGray(img.pixel(x + dx, y + dy)) > 225;
            };
            if (white(0, 0) && white(40, 0) && white(0, 45) && white(40, 45)) return {x + 20, y + 22};
        }
    return {};
}

// The desktop's file manager, as far as showing items goes.
class FakeFileManager final : public QDBusVirtualObject {
public:
    // The bus connection is a member with its own initialiser, so it is open before this body
    // registers on it.
    FakeFileManager() {
        m_bus.registerService(QStringLiteral("org.freedesktop.FileManager1"));
        m_bus.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), this);
    }
    ~FakeFileManager() override {
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
        m_bus.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    }
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override {
        // Returning false leaves any other message unhandled. ShowItems comes with two arguments,
        // the list of URIs and a startup id.
        if (m.member() != QLatin1String("ShowItems") || m.arguments().size() != 2) return false;
        // Adds the URIs one by one to a flat list, so two calls with one file each would leave two
        // entries.
        shown << m.arguments()[0].toStringList();
        // A virtual object has to send its own reply; without it the caller would wait for an
        // answer.
        c.send(m.createReply());
        return true;
    }
    QStringList shown;

private:
    QDBusConnection m_bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("filemanager"));
};

// A window that takes drops and keeps what it got.
class DropTarget final : public QWidget {
public:
    // The fixed place and size give the drag a known point to aim for.
    DropTarget() {
        setAcceptDrops(true);
        setWindowTitle(QStringLiteral("drop target"));
        setGeometry(200, 600, 300, 200);
    }
    QList<QUrl> urls;
    Qt::DropAction action = Qt::IgnoreAction;
    bool dropped = false;

protected:
    // The drag has to be accepted on entering and while moving, or the window would not get the
    // drop.
    void dragEnterEvent(QDragEnterEvent* e) override { e->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent* e) override { e->acceptProposedAction(); }
    void dropEvent(QDropEvent* e) override {
        urls = e->mimeData()->urls();
        // Read before setDropAction below, which replaces the value.
        action = e->dropAction();
        // Asked for a move, a source that honoured it would delete the file.
        e->setDropAction(Qt::MoveAction);
        e->accept();
        dropped = true;
    }
};

} // namespace

TEST(ShelfDesktop, PasteOpenCopyDragOutAndShowInFiles) {
    const std::string root = vanto::test::makeTempDir("shelf-desktop");
    const std::string run_ = root + "/run", config = root + "/config", data = root + "/data";
    std::filesystem::create_directories(run_);
    // The runtime folder is open to its owner alone.
    std::filesystem::permissions(run_, std::filesystem::perms::owner_all);
    vanto::test::writeFile(config + "/vanto/defaults.json",
                           R"({"onboarded": true, "mediaBesideNotch": false})");
    // A handler for files and web links that writes down what it was given.
    const std::string opened = root + "/opened.txt";
    // The script adds its first argument as a line to a file. The desktop entry and mimeapps.list
    // below make it the default for plain text and https links.
    const std::string recorder = root + "/recorder.sh";
    vanto::test::writeFile(recorder, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened + "'\n");
    std::filesystem::permissions(recorder, std::filesystem::perms::owner_all);
    vanto::test::writeFile(data + "/applications/recorder.desktop",
                           "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + recorder +
                               " %u\nMimeType=text/plain;x-scheme-handler/https;\n");
    vanto::test::writeFile(
        config + "/mimeapps.list",
        "[Default Applications]\ntext/plain=recorder.desktop\nx-scheme-handler/https=recorder.desktop\n");
    const std::string notes = root + "/files/notes.txt";
    vanto::test::writeFile(notes, "some notes\n");

    // Registered before the program starts, so the service is already there when the program calls
    // it.
    FakeFileManager fileManager;
    DropTarget target;
    target.show();
    ASSERT_TRUE(spinUntil([&] { return target.isVisible(); }));

    QProcess app;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(run_));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(config));
    env.insert("XDG_DATA_HOME", QString::fromStdString(data));
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(kProgram, {});
    ASSERT_TRUE(app.waitForStarted(5000));
    const qint64 pid = app.processId();
    ASSERT_TRUE(spinUntil([&] { return panelOf(pid).width() > 100; }, 8000));
    // Starts the program a second time with a URL while the first keeps running. The waits that
    // follow look at the first process's window, so they pass only if the running one reacts.
    auto second = [&](const QString& url) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(kProgram, {url});
        p.waitForFinished(5000);
    };
    second("vanto://open?tab=shelf");
    ASSERT_TRUE(spinUntil([&] { return panelOf(pid).height() > 150; }, 5000));
    // Measured again now that the panel is open, since the earlier size was that of the closed
    // one.
    QRect panel = panelOf(pid);
    xdotool({"mousemove", QString::number(panel.center().x()), QString::number(panel.center().y())});

    const std::string shelfFile = data + "/Vanto/shelf.json";
    // Reads the file the program saved, so a paste counts only once it has been stored.
    auto shelf = [&] { return vanto::test::contents(vanto::ShelfStorage(shelfFile, 60).load()); };
    // The count is the total expected after this paste, not the number added, so the calls below
    // must go 1, 2, 3.
    auto paste = [&](const QByteArray& bytes, const QString& type, std::size_t count) {
        QProcess xclip;
        xclip.start("xclip", {"-selection", "clipboard", "-t", type, "-i"});
        xclip.write(bytes);
        xclip.closeWriteChannel();
        xclip.waitForFinished(3000);
        // Gives xclip a moment to own the clipboard before the key press asks for its content.
        QThread::msleep(100);
        xdotool({"key", "ctrl+v"});
        return spinUntil([&] { return shelf().size() == count; }, 5000);
    };
    ASSERT_TRUE(paste("hello shelf", "UTF8_STRING", 1));
    ASSERT_TRUE(paste("https://example.org/page", "UTF8_STRING", 2));
    // Entries in text/uri-list end with a carriage return and a line feed.
    ASSERT_TRUE(
        paste(QUrl::fromLocalFile(QString::fromStdString(notes)).toEncoded() + "\r\n", "text/uri-list", 3));
    EXPECT_EQ(shelf(), (std::vector<std::string>{notes, "https://example.org/page", "hello shelf"}));

    // The tiles stand newest first: the file, the link, the text.
    QImage shot;
    QPoint text;
    // Takes a new screenshot on each try, because the tiles may still be moving or not yet drawn.
    ASSERT_TRUE(spinUntil(
        [&] {
            shot = screenshot("shelf-desktop-tiles");
            text = textTile(shot, panelOf(pid));
            return !text.isNull();
        },
        5000));
    // Neighbouring tiles are 90 pixels apart. The text, pasted first, stands to the right of the
    // others, so with it at x = 500 the link is at 410 and the file at 320.
    const QPoint link = text - QPoint(90, 0), file = text - QPoint(180, 0);
    auto at = [&](QPoint p) { xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())}); };

    // Double clicks: the text goes onto the clipboard, the link and the file open in their handler.
    run("xclip", {"-selection", "clipboard", "-i"}, "something else");
    at(text);
    xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    EXPECT_TRUE(spinUntil(
        [&] {
            return run("xclip", {"-selection", "clipboard", "-o"}) == "hello shelf";
        },
        5000));
    at(link);
    xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    at(file);
    xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    // Gives an empty list while the log does not exist yet, so it can be polled from the start.
    auto openedLines = [&] {
        QFile f(QString::fromStdString(opened));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)
                                           : QStringList();
    };
    EXPECT_TRUE(spinUntil([&] { return openedLines().size() >= 2; }, 8000));
    const QStringList got = openedLines();
    // Tested by content and not by position, because the two handlers run as separate processes
    // and may write in either order.
    EXPECT_TRUE(got.contains("https://example.org/page")) << got.join(" | ").toStdString();
    // A handler may be given a local file as a path or as a URL, so both forms pass.
    EXPECT_TRUE(got.contains(QString::fromStdString(notes)) ||
                got.contains(QUrl::fromLocalFile(QString::fromStdString(notes)).toString()))
        << got.join(" | ").toStdString();

    // "Show in Files" from the file's menu reaches the file manager with the file's URI.
    at(file);
    xdotool({"click", "3"});
    QThread::msleep(300);
    // The entry is reached by counting key presses, so a change in the menu's order would choose a
    // different one.
    xdotool({"key", "Down", "Down", "Return"});
    EXPECT_TRUE(spinUntil([&] { return !fileManager.shown.isEmpty(); }, 5000));
    EXPECT_EQ(fileManager.shown,
              QStringList{QUrl::fromLocalFile(QString::fromStdString(notes)).toString(QUrl::FullyEncoded)});

    // Dragged out onto another window: its URL, as a copy, and the file stays where it was.
    second("vanto://open?tab=shelf");
    // Opened again because the panel may have closed meanwhile. The tile position found earlier is
    // reused, so the tiles must come back in the same place.
    ASSERT_TRUE(spinUntil([&] { return panelOf(pid).height() > 150; }, 5000));
    at(file);
    xdotool({"mousedown", "1"});
    QPoint p = file;
    const QPoint end = target.geometry().center();
    // The pointer travels in 20 small steps, the last of which lands exactly on the target's
    // centre. The press needs real movement after it to become a drag.
    for (int i = 1; i <= 20; ++i) {
        at(p + (end - p) * i / 20);
        // The condition is never true, so this just handles events for 30 ms. The drop window
        // lives in this process and could not accept the drag without it.
        spinUntil([] { return false; }, 30);
    }
    xdotool({"mouseup", "1"});
    EXPECT_TRUE(spinUntil([&] { return target.dropped; }, 5000));
    EXPECT_EQ(target.urls, QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(notes))});
    EXPECT_EQ(target.action, Qt::CopyAction);
    // Leaves time for a source that took the answer as a move to delete the file before the next
    // line looks for it.
    spinUntil([] { return false; }, 300);
    EXPECT_TRUE(std::filesystem::exists(notes));
    screenshot("shelf-desktop-after");

    app.terminate();
    app.waitForFinished(5000);
}
