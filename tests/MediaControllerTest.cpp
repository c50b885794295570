/*
 * Tests MediaController on a virtual clock with fake processes, players, images and sleep events.
 * The tests write the adapter's JSON lines into a fake stream, turn the queue, and read the
 * published track, artwork, clock and commands. Other tests end the stream, put the machine to
 * sleep or leave the adapter out, to follow the restarts and the fallback to scripted players. The
 * exact times and counts they expect fix the rules that the controller has to keep.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Core/Base64.h"
#include "Core/Log.h"
#include "Model/Services/MediaController.h"
#include "fakes/FakeMainQueue.h"
#include "fakes/FakeMedia.h"
#include "fakes/FakeProcessLauncher.h"

using namespace vanto;
using namespace vanto::test;

namespace {

// Holds the fakes and the controller that uses them. The controller is declared last, so it is
// destroyed first, while the objects it was given still exist.
class MediaFixture : public ::testing::Test {
protected:
    FakeMainQueue queue;
    FakeProcessLauncher processes;
    FakeApplications apps;
    FakeImageCodec images;
    FakePlayerScripting players;
    FakeSleepEvents sleep;
    std::vector<std::string> logLines;
    Log::Sink oldSink;
    std::vector<Track> changes;
    std::unique_ptr<MediaController> media;

    void SetUp() override {
        // The sink captures this fixture, which is why TearDown must put the old one back before
        // the fixture goes away.
        oldSink = Log::setSink([this](const std::string& l) { logLines.push_back(l); });
        apps.installed = {"org.player", "com.spotify.client"};
    }
    void TearDown() override { Log::setSink(oldSink); }

    // Builds a controller without starting it. A second call replaces the first controller, while
    // the log lines and changes gathered so far are kept.
    void make(bool withAdapter = true) {
        MediaController::Ports ports{queue, processes, apps, images, players, &sleep, std::nullopt};
        if (withAdapter) ports.adapter = MediaController::AdapterPaths{"/opt/vanto/vanto-media-adapter"};
        media = std::make_unique<MediaController>(ports);
        media->onTrackChange = [this](const Track& t) { changes.push_back(t); };
    }
    void startStreaming() {
        make();
        media->start();
        queue.runUntilIdle();
        ASSERT_EQ(processes.streams.size(), 1u);
    }
    // Output takes effect on a turn of the queue, so the queue is run before a test looks at the
    // result.
    void line(const std::string& json) {
        processes.last().write(json + "\n");
        queue.runUntilIdle();
    }
    // Acts on the newest stream; a test that needs an older one has to keep its own pointer to it.
    void endStream(int status) {
        processes.last().end(status);
        queue.runUntilIdle();
    }
};

// A complete report without "diff". Its timestamp is the moment at which the fake clock starts, so
// the song stands at 10 s when a test begins.
const char* kSong =
    R"({"payload":{"title":"Song","artist":"Artist","album":"A","duration":200,)"
    R"("bundleIdentifier":"org.player","playing":true,"elapsedTime":10,"timestamp":"2026-03-02T09:00:00Z"}})";

} // namespace

TEST_F(MediaFixture, SelfTestThenStreamWithTheProtocolsArguments) {
    startStreaming();
    EXPECT_EQ(processes.waited, (std::vector<std::vector<std::string>>{{"test"}}));
    EXPECT_EQ(processes.last().args, (std::vector<std::string>{"stream", "--debounce=80"}));
    EXPECT_EQ(media->backend.get(), "Now Playing (all apps)");
}

TEST_F(MediaFixture, MissingOrFailingAdapterFallsBackWithItsReason) {
    make(false);
    media->start();
    // With no adapter there is nothing to wait for: the fallback is in place before the queue has
    // run.
    EXPECT_EQ(media->backend.get(), "Music and Spotify only");
    processes.testStatus = 1;
    make();
    media->start();
    queue.runUntilIdle();
    processes.testStatus = std::nullopt;
    processes.failStreamStart = false;
    EXPECT_EQ(logLines, (std::vector<std::string>{
                            "Tessaryl: Now Playing falls back to Music and Spotify (adapter not bundled)",
                            "Tessaryl: Now Playing falls back to Music and Spotify (adapter test failed)"}));
    EXPECT_TRUE(media->usingFallback());
}

TEST_F(MediaFixture, DiffMergesTitleNullClearsAndTheSameSongCountsAgain) {
    startStreaming();
    // A diff is accepted as the first line too, and is then merged into an empty state.
    line(R"({"payload":{"title":"Song","bundleIdentifier":"org.player","playing":true},"diff":true})");
    ASSERT_TRUE(media->track.get());
    EXPECT_EQ(media->track.get()->title, "Song");
    EXPECT_EQ(changes.size(), 1u);
    line(R"({"payload":{"artist":"Someone"},"diff":true})"); // same title, new artist: a new song
    EXPECT_EQ(changes.size(), 2u);
    // Null removes the title from the merged state, and without a title there is neither a track
    // nor playback.
    line(R"({"payload":{"title":null},"diff":true})");
    EXPECT_FALSE(media->track.get());
    EXPECT_FALSE(media->isPlaying.get());
    // Only the title comes back. The artist and the playing flag were kept in the merged state, so
    // the song is complete again and counts as the third change.
    line(R"({"payload":{"title":"Song"},"diff":true})");
    EXPECT_EQ(changes.size(), 3u);
    EXPECT_EQ(media->state().value("artist", ""), "Someone");
}

TEST_F(MediaFixture, AlbumOrDurationChangeReplacesTrackWithoutTrackChange) {
    startStreaming();
    line(kSong);
    // Taken after the first song, so that the checks below see only the lookups made later.
    const auto lookups = apps.iconLookups.size();
    line(
        R"({"payload":{"title":"Song","artist":"Artist","album":"B","duration":201,"bundleIdentifier":"org.player","playing":true}})");
    EXPECT_EQ(media->track.get()->album, "B");
    EXPECT_EQ(media->track.get()->duration, 201);
    EXPECT_EQ(changes.size(), 1u);
    // The same player keeps its icon without another lookup (a stream reports a longer length every
    // second); another player's icon is looked up.
    const ImagePtr icon = media->appIcon.get();
    EXPECT_TRUE(icon);
    EXPECT_EQ(apps.iconLookups.size(), lookups);
    line(
        R"({"payload":{"title":"Song","artist":"Artist","album":"B","duration":201,"bundleIdentifier":"org.other","playing":true}})");
    EXPECT_EQ(std::vector<std::string>(apps.iconLookups.begin() + long(lookups), apps.iconLookups.end()),
              (std::vector<std::string>{"org.other"}));
}

TEST_F(MediaFixture, ANewSongArrivingPausedRaisesNothingEvenWhenItStartsPlaying) {
    startStreaming();
    line(R"({"payload":{"title":"Quiet","bundleIdentifier":"org.player","playing":false}})");
    // The song is the same as in the line before and only its playback changes. A track change
    // needs a new song that is already playing when it arrives.
    line(R"({"payload":{"title":"Quiet","bundleIdentifier":"org.player","playing":true}})");
    EXPECT_TRUE(media->isPlaying.get());
    EXPECT_TRUE(changes.empty());
}

TEST_F(MediaFixture, SupportedCommandsDecideSeekAndSkip) {
    // The first three cases and the last name no enabled command: the list is absent, empty, all
    // disabled or not an array. The defaults then hold, with skipping allowed and seeking not.
    struct Case {
        // Once a valid enabled entry is listed, the list decides: 24 allows seeking and 4
        // skipping. An entry without "enabled" counts as enabled. In the sixth case "4" and 2.5
        // are no whole-number ids and are ignored, but the 2 is valid, so skipping is off.
        const char* commands;
        // A song of length 0 cannot be sought in, even when the list offers command 24.
        double duration;
        bool canSeek, canSkip;
    } cases[] = {
        {"", 100, false, true},
        {R"(,"supportedCommands":[])", 100, false, true},
        {R"(,"supportedCommands":[{"id":4,"enabled":false},{"id":24,"enabled":false}])", 100, false, true},
        {R"(,"supportedCommands":[{"id":2},{"id":24}])", 100, true, false},
        {R"(,"supportedCommands":[{"id":24,"enabled":true},{"id":4}])", 0, false, true},
        {R"(,"supportedCommands":[{"id":"4"},{"id":2.5},{"id":2}])", 100, false, false},
        {R"(,"supportedCommands":"all")", 100, false, true},
    };
    startStreaming();
    for (const auto& c : cases) {
        // Each line is a complete report, so a command list from the case before does not carry
        // over.
        line(std::string(R"({"payload":{"title":"T","bundleIdentifier":"org.player","duration":)") +
             std::to_string(c.duration) + c.commands + "}}");
        EXPECT_EQ(media->canSeek.get(), c.canSeek) << c.commands;
        EXPECT_EQ(media->canSkip.get(), c.canSkip) << c.commands;
    }
}

TEST_F(MediaFixture, PositionClockClampsAndFreezesOnPlayPause) {
    startStreaming();
    EXPECT_EQ(media->elapsed(queue.now()), 0); // no track
    line(kSong);
    const auto stamp = FakeMainQueue::defaultStart();
    // The position is the reported 10 s plus the time since its stamp: 10 + 5 = 15. After 1000 s
    // it stops at the length of 200, and 100 s before the stamp it would be -90 and is held at 0.
    EXPECT_DOUBLE_EQ(media->elapsed(stamp + std::chrono::seconds(5)), 15);
    EXPECT_DOUBLE_EQ(media->elapsed(stamp + std::chrono::seconds(1000)), 200);
    EXPECT_DOUBLE_EQ(media->elapsed(stamp - std::chrono::seconds(100)), 0);

    queue.advance(Seconds(30));
    media->playPause();
    EXPECT_FALSE(media->isPlaying.get()); // at once, before the adapter reports
    // Pausing after 30 s fixes the position at 10 + 30 = 40, and a further minute adds nothing.
    EXPECT_DOUBLE_EQ(media->elapsed(queue.now() + std::chrono::seconds(60)), 40);
    EXPECT_EQ(processes.spawned.back(), (std::vector<std::string>{"send", "2"}));

    // A negative target is raised to 0 before it is sent, and the controller's own position
    // follows at once.
    media->seek(-5);
    EXPECT_EQ(processes.spawned.back(), (std::vector<std::string>{"seek", "0"}));
    EXPECT_EQ(media->elapsed(queue.now()), 0);
    media->seek(83.9);
    // The adapter takes microseconds, so 83.9 s is sent as 83900000.
    EXPECT_EQ(processes.spawned.back(), (std::vector<std::string>{"seek", "83900000"}));
    EXPECT_EQ(media->clockChanged.get(), 2u);
    media->next();
    media->previous();
    EXPECT_EQ(processes.spawned.back(), (std::vector<std::string>{"send", "5"}));
}

TEST_F(MediaFixture, UnreadableTimestampMeansTheMomentTheLineArrived) {
    startStreaming();
    // Moves the clock away from its start, so that the time of arrival cannot be confused with the
    // default start time.
    queue.advance(Seconds(7));
    line(
        R"({"payload":{"title":"T","bundleIdentifier":"org.player","playing":false,"elapsedTime":3,"timestamp":"yesterday"}})");
    EXPECT_EQ(media->elapsedStamp, queue.now());
    // The fraction of a second has to survive the parsing. As this complete report has no
    // elapsedTime, the position is 0 and not the 3 from the line before.
    line(
        R"({"payload":{"title":"T","bundleIdentifier":"org.player","playing":false,"timestamp":"2026-03-02T09:00:01.500Z"}})");
    EXPECT_EQ(media->elapsedStamp, FakeMainQueue::defaultStart() + std::chrono::milliseconds(1500));
    EXPECT_EQ(media->elapsed(queue.now() + std::chrono::hours(1)), 0); // paused: stands still
}

TEST_F(MediaFixture, BadLinesAreSkippedWithoutLosingTheStream) {
    startStreaming();
    // In order: text that is no JSON, an array, an object without a payload, a payload that is no
    // object, and an empty line.
    processes.last().write("not json\n[1,2]\n{\"diff\":true}\n{\"payload\":5}\n\n");
    // The title is broken off in the middle and the closing line feed is held back, so the
    // controller has to keep the unfinished text until the rest arrives.
    processes.last().write(std::string(R"({"payload":{"title":"Spl)") +
                           "it\",\"bundleIdentifier\":\"org.player\"}}");
    queue.runUntilIdle();
    EXPECT_FALSE(media->track.get()); // the line is not complete yet
    processes.last().write("\n");
    queue.runUntilIdle();
    ASSERT_TRUE(media->track.get());
    EXPECT_EQ(media->track.get()->title, "Split");

    // A huge line without a line feed is dropped once past the limit; its tail reads as a line of
    // its own and is skipped; the next lines are read normally.
    processes.last().write(std::string(MediaController::kBufferLimit + 1, 'x'));
    processes.last().write("tail of the huge line\n");
    processes.last().write(std::string(kSong) + "\n");
    queue.runUntilIdle();
    EXPECT_EQ(media->track.get()->title, "Song");
}

TEST_F(MediaFixture, ArtworkIsDecodedOncePerKeyAndClearedForANewSongWithout) {
    startStreaming();
    const std::string art = Base64::encode("img:400:400:128:128:128");
    // The Base64 text has spaces in front and an escaped line feed behind it, and has to decode in
    // spite of them.
    const std::string withArt =
        R"({"payload":{"title":"Song","artist":"Artist","bundleIdentifier":"org.player",)"
        R"("playing":true,"artworkData":"  )" +
        art + R"(\n"}})";
    line(withArt);
    ASSERT_TRUE(media->artwork.get());
    EXPECT_EQ(images.decodes, 1);
    // The picture's mid grey has a brightness of about 0.5, which the tint lifts to at least 0.75.
    EXPECT_GE(toHSB(media->tint.get()).brightness, 0.75);
    line(withArt);
    // The same artwork for the same song is recognised, and the picture is not decoded again.
    EXPECT_EQ(images.decodes, 1);
    line(R"({"payload":{"title":"Song","artist":"Artist","bundleIdentifier":"org.player","playing":true}})");
    EXPECT_TRUE(media->artwork.get()); // same song without artwork: it stays
    line(R"({"payload":{"title":"Other","bundleIdentifier":"org.player","playing":true}})");
    EXPECT_FALSE(media->artwork.get());
    // The tint comes from the artwork, so it goes back to white when the artwork is cleared.
    EXPECT_EQ(media->tint.get(), Color::white());
    line(R"({"payload":{"title":"Third","bundleIdentifier":"org.player","artworkData":"!!!"}})");
    EXPECT_FALSE(media->artwork.get()); // no image in it
}

TEST_F(MediaFixture, StreamRestartsAfterTwoFourSixSecondsThenFallsBack) {
    startStreaming();
    for (int i = 1; i <= 3; ++i) {
        endStream(1);
        EXPECT_EQ(media->restarts(), i);
        // Stops just short of the delay, then steps just past it. For i = 2 there are still two
        // streams after 3.99 s and three after 4.01 s.
        queue.advance(Seconds(2.0 * i - 0.01));
        EXPECT_EQ(processes.streams.size(), size_t(i)) << i;
        queue.advance(Seconds(0.02));
        EXPECT_EQ(processes.streams.size(), size_t(i + 1)) << i;
    }
    // Three restarts are allowed, so the fourth end leads to the fallback, and its exit status
    // becomes part of the logged reason.
    endStream(9);
    EXPECT_TRUE(media->usingFallback());
    EXPECT_EQ(media->backend.get(), "Music and Spotify only");
    EXPECT_EQ(logLines.back(), "Tessaryl: Now Playing falls back to Music and Spotify (adapter stopped (9))");
}

TEST_F(MediaFixture, WakeResetsTheCountAndAStoppedStreamRestartsNothing) {
    startStreaming();
    endStream(1);
    // The waits of 2 and 4 s bring up the second and the third stream, so the count stands at 2
    // when sleep comes.
    queue.advance(Seconds(2));
    endStream(1);
    queue.advance(Seconds(4));
    sleep.sleep();
    EXPECT_TRUE(processes.last().terminated);
    endStream(15); // the end of the stream we stopped
    // Far longer than any restart delay: the end of a stream that was stopped on purpose must not
    // schedule a new one.
    queue.advance(Seconds(60));
    EXPECT_EQ(processes.streams.size(), 3u);
    sleep.wake();
    EXPECT_EQ(media->restarts(), 0);
    // Waking starts the fourth stream at once, without a delay or a turn of the queue.
    EXPECT_EQ(processes.streams.size(), 4u);
    media->stop();
    endStream(15);
    queue.advance(Seconds(60));
    EXPECT_EQ(processes.streams.size(), 4u);
    EXPECT_FALSE(media->usingFallback());
}

TEST_F(MediaFixture, LateEndOfAStoppedStreamDoesNotTouchItsSuccessor) {
    startStreaming();
    sleep.sleep();
    // Keeps hold of the first stream, since after waking the newest one is its successor.
    const auto old = processes.streams.back();
    sleep.wake();
    ASSERT_EQ(processes.streams.size(), 2u);
    old->end(15);
    queue.runUntilIdle();
    // An end has to be matched to the stream it belongs to. Otherwise this late one would mark the
    // new stream as dead and count a restart.
    EXPECT_TRUE(media->streaming());
    EXPECT_EQ(media->restarts(), 0);
}

TEST_F(MediaFixture, FallbackReadsSpotifyFirstAndClearsWhenItIsStopped) {
    // Both players run and both have a song, so the result shows which of them is asked first.
    players.running = {"com.spotify.client", "com.apple.Music"};
    auto spotify = FakePlayerScripting::playing("Tune", "Band", 12, 180);
    spotify.artworkURL = "https://i.scdn.co/image/1";
    players.readings["com.spotify.client"] = spotify;
    players.readings["com.apple.Music"] = FakePlayerScripting::playing("Music song", "X", 0, 100);
    players.downloads["https://i.scdn.co/image/1"] = "img:640:640:200:30:30";
    make(false);
    media->start();
    queue.runUntilIdle();
    ASSERT_TRUE(media->track.get());
    EXPECT_EQ(media->track.get()->title, "Tune");
    EXPECT_EQ(media->track.get()->bundleID, "com.spotify.client");
    EXPECT_TRUE(media->isPlaying.get());
    EXPECT_TRUE(media->canSeek.get());
    EXPECT_TRUE(media->artwork.get());
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(media->rate, 1);

    players.announce("com.spotify.client"); // same song again: no change, no decode
    queue.runUntilIdle();
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(images.decodes, 1);

    media->seek(83.9);
    queue.runUntilIdle();
    // The players are sent whole seconds, so 83.9 is cut to 83, where the adapter would get
    // microseconds.
    EXPECT_EQ(players.commands.back(), "com.spotify.client: set player position to 83");
    media->playPause();
    queue.runUntilIdle();
    EXPECT_EQ(players.commands.back(), "com.spotify.client: playpause");

    players.readings["com.spotify.client"] = FakePlayerScripting::playing("", "", 0, 0, "stopped");
    // Music announces itself and still has a playing song, yet the track is cleared: as long as
    // Spotify runs, its reading decides, even when it says stopped.
    players.announce("com.apple.Music");
    queue.runUntilIdle();
    EXPECT_FALSE(media->track.get());
    EXPECT_FALSE(media->artwork.get());

    players.running.clear();
    media->next();
    queue.runUntilIdle();
    // The two are the seek and the play/pause from above.
    EXPECT_EQ(players.commands.size(), 2u); // no player runs: nothing sent
}

TEST(MediaTint, KeepsHueRaisesSaturationAndBrightness) {
    const Color grey = MediaController::tintOf(Color::rgb(60, 60, 60));
    // Grey 60 has a brightness of about 0.24 and is lifted to 0.75. Its saturation stays 0, since
    // grey has no hue to strengthen.
    EXPECT_NEAR(toHSB(grey).brightness, 0.75, 1e-9);
    EXPECT_NEAR(toHSB(grey).saturation, 0, 1e-9);
    EXPECT_EQ(MediaController::tintOf(Color{0, 0, 0, 1}), (Color{0.75, 0.75, 0.75, 1}));
    // Here the saturation is (0.5 - 0.25) / 0.5 = 0.5 and rises to 0.6, the brightness goes from
    // 0.5 to 0.75, and the red hue stays at 0.
    const Color red = MediaController::tintOf(Color{0.5, 0.25, 0.25, 1});
    EXPECT_NEAR(toHSB(red).hue, 0, 1e-9);
    EXPECT_NEAR(toHSB(red).saturation, 0.6, 1e-9);
    EXPECT_NEAR(toHSB(red).brightness, 0.75, 1e-9);
    // White is already brighter than 0.75 and is not darkened to it.
    EXPECT_EQ(MediaController::tintOf(Color{1, 1, 1, 1}), (Color{1, 1, 1, 1}));
}
