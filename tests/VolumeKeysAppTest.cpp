#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "PulseTestSupport.h"
#include "TestEnv.h"

// The real program on the private desktop: with the level display set to replace the system's,
// the volume key steps the default sink by a sixteenth and the notch widens into the level display.
namespace {

const QString kProgram = QStringLiteral(VANTO_BINARY_DIR "/src/vanto");

QImage screenshot() {
    QProcess p;
    p.start(QStringLiteral("import"), {"-window", "root", "png:-"});
    if (!p.waitForFinished(10000)) return {};
    return QImage::fromData(p.readAllStandardOutput(), "PNG");
}

// Other tests run other copies of the program on the same desktop, each with a notch at the same place:
// the checks look only at this copy's panel, found through its process.
QRect panelOf(qint64 pid) {
    QProcess search;
    search.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--pid", QString::number(pid)});
    if (!search.waitForFinished(5000)) return {};
    for (const QByteArray& id : search.readAllStandardOutput().split('\n')) {
        if (id.trimmed().isEmpty()) continue;
        QProcess info;
        info.start(QStringLiteral("xwininfo"), {"-id", QString::fromLatin1(id.trimmed())});
        if (!info.waitForFinished(5000)) continue;
        for (const QByteArray& line : info.readAllStandardOutput().split('\n')) {
            // "  -geometry 265x58+624+0"
            const QByteArray g = line.trimmed();
            if (!g.startsWith("-geometry ")) continue;
            int w = 0, h = 0, x = 0, y = 0;
            if (std::sscanf(g.constData() + 10, "%dx%d+%d+%d", &w, &h, &x, &y) == 4 && w > 1)
                return QRect(x, y, w, h);
        }
    }
    return {};
}

// The notch panel's width (the panel hugs the shape it draws).
int panelWidth(qint64 pid) {
    return panelOf(pid).width();
}

// The level display draws a speaker symbol and a level bar in white beside the notch; the closed
// notch is plain black (on the desktop's black root): count the bright pixels in the panel's top rows.
int brightPixels(const QImage& img, const QRect& panel) {
    if (img.isNull() || panel.isEmpty()) return -1;
    int n = 0;
    const QRect area = panel.intersected(QRect(0, 0, img.width(), 40));
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (img.pixelColor(x, y).lightness() > 160) ++n;
    return n;
}

int brightPixelsOf(qint64 pid, QImage* keep = nullptr) {
    const QRect panel = panelOf(pid);
    const QImage img = screenshot();
    if (keep) *keep = img;
    return brightPixels(img, panel);
}

std::string sinkVolume() {
    return vanto::test::pactl("get-sink-volume vanto_t_app");
}

bool waitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (done()) return true;
        QThread::msleep(20);
    }
    return false;
}

} // namespace

TEST(VolumeKeysApp, RaiseKeyStepsTheSinkAndShowsTheLevelDisplay) {
    using namespace vanto::test;
    KeysLock keysLock;
    PulseLock pulseLock;
    NullSink sink("vanto_t_app", "device.description=AppSink");
    ASSERT_TRUE(sink.loaded());
    sink.makeDefaultAt(50);
    // Players of other tests on the session bus would otherwise widen the notch with their track.
    writeFile(sandboxRoot() + "/home/.config/vanto/defaults.json",
              R"({"hudMode": "replace", "onboarded": true, "mediaBesideNotch": false})");
    // A runtime folder of its own, so no other copy of the program running in another test counts as this
    // one.
    const std::string run = sandboxRoot() + "/run-app";
    std::filesystem::create_directories(run);
    std::filesystem::permissions(run, std::filesystem::perms::owner_all);

    QProcess app;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(run));
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(kProgram, {});
    ASSERT_TRUE(app.waitForStarted(5000));

    // The notch is up (closed). In the program's quiet start a press either finds the keys not yet
    // taken or changes the level without showing it: the key is pressed again until the level
    // display shows, and the step is measured from the level just before that press.
    const qint64 pid = app.processId();
    ASSERT_TRUE(waitUntil([&] { return panelWidth(pid) > 100; }, 8000));
    const int closed = panelWidth(pid);
    long before = -1, after = -1;
    ASSERT_TRUE(waitUntil(
        [&] {
            before = sink.rawVolume();
            QProcess::execute(QStringLiteral("xdotool"), {"key", "XF86AudioRaiseVolume"});
            if (!waitUntil([&] { return panelWidth(pid) >= closed + 2 * 74; }, 1500)) return false;
            after = sink.rawVolume();
            return true;
        },
        15000))
        << sinkVolume();
    EXPECT_EQ(after - before, 65536 / 16) << "exactly one sixteenth up: " << sinkVolume();
    // The level display: the panel widens by 74 on each side and draws the speaker and the level.
    int shown = 0;
    EXPECT_TRUE(waitUntil([&] { return (shown = panelWidth(pid)) >= closed + 2 * 74; }, 1500))
        << "closed " << closed << ", with the level " << shown;
    QImage level;
    EXPECT_TRUE(waitUntil([&] { return brightPixelsOf(pid, &level) > 20; }, 1500));
    if (const char* keep = std::getenv("VANTO_KEEP_RENDERS"))
        level.save(QString::fromUtf8(keep) + "/level.png");
    // It ends after its display time.
    EXPECT_TRUE(waitUntil([&] { return brightPixelsOf(pid) == 0; }, 4000));

    app.terminate();
    EXPECT_TRUE(app.waitForFinished(5000));
}
