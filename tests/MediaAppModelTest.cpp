/*
 * Follows adapter lines through MediaController into AppModel, with fakes for all that lies
 * outside. The test writes JSON to a fake stream, runs the queue, and then reads which moment and
 * which live activity the model shows. Two preferences are switched off later to show that each
 * one governs its own effect.
 */
#include <gtest/gtest.h>

#include "Core/Log.h"
#include "Model/Services/MediaController.h"
#include "Model/Shell/AppModel.h"
#include "Model/Shell/AppModelPorts.h"
#include "Model/Shell/Moment.h"
#include "Model/Shell/Prefs.h"
#include "fakes/FakeCamera.h"
#include "fakes/FakeDefaultsStore.h"
#include "fakes/FakeHubPorts.h"
#include "fakes/FakeMainQueue.h"
#include "fakes/FakeMedia.h"
#include "fakes/FakeProcessLauncher.h"

using namespace vanto;
using namespace vanto::test;

// A track change reaches the hub as the track moment, and the media activity follows playback.
TEST(MediaInAppModel, TrackChangeRaisesTheMomentAndPlaybackDrivesTheLiveActivity) {
    FakeMainQueue queue;
    FakeDefaultsStore store;
    Prefs prefs(store, [] { return Prefs::ToolsOnMachine{}; });
    FakeProcessLauncher processes;
    FakeApplications apps;
    FakeImageCodec images;
    FakePlayerScripting players;
    FakeCamera camera;
    FakeHubPorts fakes;
    AppModel::Ports ports = fakes.ports();
    // The media and camera ports are filled in before the model is built from them; the checks on
    // media and mirror below rely on this.
    ports.processes = &processes;
    ports.applications = &apps;
    ports.images = &images;
    ports.players = &players;
    ports.adapter = MediaController::AdapterPaths{"/usr/lib/vanto/vanto-media-adapter"};
    ports.camera = &camera;
    AppModel model(queue, prefs, ports);
    ASSERT_TRUE(model.media);
    ASSERT_TRUE(model.mirror);
    model.hasAnyNotchVisible = true;
    prefs.mediaPopOnTrackChange = true;
    model.start();
    queue.runUntilIdle();
    ASSERT_EQ(processes.streams.size(), 1u);
    EXPECT_EQ(model.live(), Live::none);

    processes.last().write(
        R"({"payload":{"title":"Song","artist":"Band","bundleIdentifier":"p","playing":true}})"
        "\n");
    queue.runUntilIdle();
    ASSERT_TRUE(model.moment());
    EXPECT_EQ(model.moment()->kind(), Moment::Kind::track);
    EXPECT_EQ(*model.moment()->as<Moment::TrackChange>(), (Moment::TrackChange{"Song", "Band"}));
    EXPECT_EQ(model.live(), Live::media);

    // A diff line changes only the keys it names, so the song stays known and just its playback
    // stops.
    processes.last().write(R"({"payload":{"playing":false},"diff":true})"
                           "\n");
    queue.runUntilIdle();
    EXPECT_EQ(model.live(), Live::none);

    prefs.mediaPopOnTrackChange = false;
    // Gives the first song's moment time to run out, so that a moment seen below could only come
    // from the new song.
    queue.advance(Seconds(10));
    processes.last().write(R"({"payload":{"title":"Next","bundleIdentifier":"p","playing":true}})"
                           "\n");
    queue.runUntilIdle();
    EXPECT_FALSE(model.moment());
    // "Next" is still playing, so the activity ends because of the preference and not because of
    // the playback.
    prefs.mediaBesideNotch = false;
    queue.runUntilIdle();
    EXPECT_EQ(model.live(), Live::none);
}
