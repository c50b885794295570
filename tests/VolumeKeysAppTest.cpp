#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QThread>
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

// The level display draws a speaker symbol and a level bar in white beside the notch; the closed
// notch is plain black (on the desktop's black root): count the bright pixels around the top centre.
int brightPixels(const QImage& img) {
    if (img.isNull()) return -1;
    int n = 0;
    const int cx = img.width() / 2;
    for (int y = 0; y < 40; ++y)
        for (int x = cx - 250; x < cx + 250; ++x)
            if (img.pixelColor(x, y).lightness() > 160) ++n;
    return n;
}

// The notch panel's width, from the window tree (the panel hugs the shape it draws).
int panelWidth() {
    QProcess p;
    p.start(QStringLiteral("xwininfo"), {"-root", "-tree"});
    if (!p.waitForFinished(5000)) return -1;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (!line.contains("(\"vanto\" \"Tessaryl\")")) continue;
        const QList<QByteArray> parts = line.simplified().split(' ');
        for (const QByteArray& part : parts)
            if (part.contains('x') && part.contains('+')) return part.left(part.indexOf('x')).toInt();
    }
    return 0;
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
    pactl("set-sink-volume vanto_t_app 50%");
    pactl("set-default-sink vanto_t_app");
    writeFile(sandboxRoot() + "/home/.config/vanto/defaults.json",
              R"({"hudMode": "replace", "onboarded": true})");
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

    // The notch is up (closed); past the quiet start, a press either finds the keys taken or not yet.
    ASSERT_TRUE(waitUntil([] { return panelWidth() > 100; }, 8000));
    const int closed = panelWidth();
    QThread::msleep(1600);
    ASSERT_TRUE(waitUntil(
        [] {
            QProcess::execute(QStringLiteral("xdotool"), {"key", "XF86AudioRaiseVolume"});
            return sinkVolume().find("50%") == std::string::npos;
        },
        8000));
    EXPECT_NE(sinkVolume().find("56%"), std::string::npos) << sinkVolume(); // exactly one sixteenth up
    // The level display: the panel widens by 74 on each side and draws the speaker and the level.
    int shown = 0;
    EXPECT_TRUE(waitUntil([&] { return (shown = panelWidth()) >= closed + 2 * 74; }, 1500))
        << "closed " << closed << ", with the level " << shown;
    QImage level;
    EXPECT_TRUE(waitUntil([&] { return brightPixels(level = screenshot()) > 20; }, 1500));
    if (const char* keep = std::getenv("VANTO_KEEP_RENDERS"))
        level.save(QString::fromUtf8(keep) + "/level.png");
    // It ends after its display time.
    EXPECT_TRUE(waitUntil([&] { return brightPixels(screenshot()) == 0; }, 4000));

    app.terminate();
    EXPECT_TRUE(app.waitForFinished(5000));
}
