/*
 * Tests the built adapter program end to end, with a test player on the session bus as its source.
 * The first test starts the adapter directly, reads its JSON lines and checks that its send and
 * seek commands reach the player. The second puts MediaController on top and follows a song and a
 * command through the whole chain. Since real processes take part, results are waited for and not
 * expected at once.
 */
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include "Linux/ApplicationsDesktop.h"
#include "Linux/ImageCodecQt.h"
#include "Linux/PlayerScriptingMpris.h"
#include "Linux/ProcessPosix.h"
#include "Linux/QtMainQueue.h"
#include "Model/Services/MediaController.h"
#include "MprisPlayerProcess.h"
#include "TestEnv.h"

// The real adapter program against a small MPRIS player on the private session bus.
namespace {
const QString kAdapter = QStringLiteral(VANTO_BINARY_DIR "/src/vanto-media-adapter");

using vanto::test::waitFor;
using TestPlayer = vanto::test::MprisPlayerProcess;

// The last JSON line of a stream whose payload satisfies `pred`.
QJsonObject waitForPayload(QProcess& stream, QByteArray& buffer,
                           const std::function<bool(const QJsonObject&)>& pred) {
    // Stays empty when the wait runs out, so the caller's checks on the payload then fail.
    QJsonObject found;
    waitFor([&] {
        buffer += stream.readAllStandardOutput();
        // The whole buffer is split again on each poll. A last line that is still incomplete does
        // not parse and gets its next chance once more output has arrived. The earliest match
        // wins, so a caller that wants newer output clears the buffer first.
        for (const QByteArray& line : buffer.split('\n')) {
            const auto doc = QJsonDocument::fromJson(line);
            if (doc.isObject() && pred(doc.object().value("payload").toObject())) {
                found = doc.object();
                return true;
            }
        }
        return false;
    });
    return found;
}

int runAdapter(const QStringList& args) {
    QProcess p;
    p.start(kAdapter, args);
    // The -1 marks a program that did not start or finish within 5 s, and cannot be mistaken for
    // the 0 or 2 the tests expect.
    if (!p.waitForFinished(5000)) return -1;
    return p.exitCode();
}
} // namespace

TEST(MediaAdapter, StreamsThePlayerAndCarriesOutCommands) {
    TestPlayer player;
    const QString art = QString::fromStdString(vanto::test::makeTempDir("art")) + "/cover.png";
    QImage img(300, 300, QImage::Format_RGB32);
    img.fill(QColor(200, 40, 40));
    ASSERT_TRUE(img.save(art));

    EXPECT_EQ(runAdapter({"test"}), 0);
    QProcess stream;
    stream.start(kAdapter, {"stream", "--debounce=80"});
    ASSERT_TRUE(stream.waitForStarted());
    QByteArray buffer;

    // The fields are title, artist, album, length and artwork address. MPRIS gives lengths in
    // microseconds, so 180000000 has to come out as a duration of 180 seconds.
    player.send("track Song|Artist|Album|180000000|file://" + art.toUtf8());
    player.send("play");
    QJsonObject line =
        waitForPayload(stream, buffer, [](const QJsonObject& p) { return p["playing"].toBool(); });
    const QJsonObject p = line["payload"].toObject();
    EXPECT_EQ(p["title"].toString(), "Song");
    EXPECT_EQ(p["artist"].toString(), "Artist");
    EXPECT_EQ(p["album"].toString(), "Album");
    EXPECT_EQ(p["duration"].toDouble(), 180);
    EXPECT_EQ(p["bundleIdentifier"].toString(), "vanto-test-player");
    EXPECT_FALSE(p["artworkData"].toString().isEmpty());
    // The default of true makes a missing "diff" fail as well: the line has to carry it as false.
    EXPECT_FALSE(line["diff"].toBool(true));

    // Output from before the commands must not satisfy the waits below.
    player.out.clear();
    EXPECT_EQ(runAdapter({"send", "2"}), 0);
    EXPECT_TRUE(player.waitForOutput("called PlayPause"));
    EXPECT_EQ(runAdapter({"send", "4"}), 0);
    EXPECT_TRUE(player.waitForOutput("called Next"));
    // The position is in microseconds on both sides, so 5 s goes through unchanged, along with the
    // track's object path.
    EXPECT_EQ(runAdapter({"seek", "5000000"}), 0);
    EXPECT_TRUE(player.waitForOutput("called SetPosition /vanto/track/1 5000000"));
    // A negative position and a command that is no number are both refused with exit code 2.
    EXPECT_EQ(runAdapter({"seek", "-1"}), 2);
    EXPECT_EQ(runAdapter({"send", "two"}), 2);

    buffer.clear();
    // Artwork named by a plain-http address is never fetched.
    player.send("track Other|B|C|1000000|http://127.0.0.1:9/cover.png");
    line =
        waitForPayload(stream, buffer, [](const QJsonObject& p) { return p["title"].toString() == "Other"; });
    EXPECT_EQ(line["payload"].toObject()["elapsedTime"].toDouble(), 0);
    EXPECT_FALSE(line["payload"].toObject().contains("artworkData"));
    // The stream would keep running; waiting after the kill lets it end before its QProcess is
    // destroyed.
    stream.kill();
    stream.waitForFinished();
}

TEST(MediaAdapter, ControllerFollowsTheRealAdapter) {
    TestPlayer player;
    vanto::QtMainQueue queue;
    vanto::ProcessPosix processes;
    vanto::ApplicationsDesktop apps;
    vanto::ImageCodecQt images;
    vanto::PlayerScriptingMpris players;
    // Declared after the objects named in its ports, the controller is destroyed before them.
    vanto::MediaController media({queue, processes, apps, images, players, nullptr,
                                  vanto::MediaController::AdapterPaths{kAdapter.toStdString()}});
    std::vector<std::string> changes;
    media.onTrackChange = [&](const vanto::Track& t) { changes.push_back(t.title); };
    media.start();
    ASSERT_TRUE(waitFor([&] { return media.streaming(); }));
    // A song that arrives paused and then plays is no new song playing; playing first makes the song's
    // arrival the change, however the adapter's debounce splits the two steps.
    player.send("play");
    player.send("track First|Band|LP|90000000|");
    // Playing and track can arrive in separate lines, so both are awaited before the values are
    // checked.
    ASSERT_TRUE(waitFor([&] { return media.isPlaying.get() && media.track.get(); }));
    EXPECT_EQ(media.track.get()->title, "First");
    EXPECT_TRUE(media.canSeek.get());
    EXPECT_TRUE(media.canSkip.get());
    EXPECT_EQ(changes, (std::vector<std::string>{"First"}));
    player.out.clear();
    media.playPause();
    // This is the proof that the command went through the adapter to the player; isPlaying alone
    // would not show it, as the controller flips that by itself.
    EXPECT_TRUE(player.waitForOutput("called PlayPause"));
    EXPECT_TRUE(waitFor([&] { return !media.isPlaying.get(); }));
    media.stop();
}
