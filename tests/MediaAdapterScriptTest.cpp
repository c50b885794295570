/*
 * Runs MediaController against real child processes while its delays stay on a virtual clock. A
 * shell script written by the test plays the adapter, so the test decides how it answers and with
 * what status it ends. Events from the processes reach the controller only when the fake queue is
 * run, which pump does until a condition holds.
 */
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

#include "Core/Log.h"
#include "Linux/ProcessPosix.h"
#include "Model/Services/MediaController.h"
#include "TestEnv.h"
#include "fakes/FakeMainQueue.h"
#include "fakes/FakeMedia.h"

using namespace vanto;
using namespace vanto::test;

// The controller with real child processes: an adapter script that reports one song and dies.
namespace {
// Each script gets a directory of its own, and needs the execute permission to be started as a
// program.
std::string writeScript(const std::string& body) {
    const std::string path = makeTempDir("adapter") + "/adapter";
    writeFile(path, "#!/bin/sh\n" + body);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

// Real processes report on their own threads; the virtual clock only moves when told.
bool pump(FakeMainQueue& q, const std::function<bool()>& done) {
    // The deadline is in real time, since a child process needs real time to run. Running the
    // queue does not move its virtual clock, so a pending restart delay cannot elapse in here.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        q.runUntilIdle();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}
} // namespace

TEST(MediaAdapterScript, RestartsADyingAdapterThenFallsBack) {
    const std::string starts = makeTempDir("starts") + "/count";
    // The first argument picks the role: "test" passes, while "stream" adds an x to the count
    // file, reports one song and exits with 3.
    const std::string script = writeScript(
        "case \"$1\" in test) exit 0;; stream) echo x >> '" + starts +
        "'; echo '{\"payload\":{\"title\":\"Song\",\"bundleIdentifier\":\"p\",\"playing\":true}}'; exit 3;; "
        "esac\n");
    FakeMainQueue queue;
    ProcessPosix processes;
    FakeApplications apps;
    FakeImageCodec images;
    FakePlayerScripting players;
    std::vector<std::string> log;
    auto old = Log::setSink([&](const std::string& l) { log.push_back(l); });
    MediaController media(
        {queue, processes, apps, images, players, nullptr, MediaController::AdapterPaths{script}});
    media.start();
    ASSERT_TRUE(pump(queue, [&] { return media.restarts() == 1; }));
    EXPECT_EQ(media.track.get()->title, "Song");
    EXPECT_EQ(media.backend.get(), "Now Playing (all apps)");
    // The restart delays are 2, 4 and 6 s, which n = 2, 3 and 4 advance by. In the last pass the
    // fourth start dies too, and the fallback ends the wait instead of another restart.
    for (int n = 2; n <= 4; ++n) {
        queue.advance(Seconds(2.0 * (n - 1)));
        ASSERT_TRUE(pump(queue, [&] { return media.restarts() == n || media.usingFallback(); })) << n;
    }
    EXPECT_TRUE(media.usingFallback());
    EXPECT_EQ(media.backend.get(), "Music and Spotify only");
    // One first start and three restarts make four lines.
    EXPECT_EQ(readFile(starts), "x\nx\nx\nx\n");
    Log::setSink(old);
    EXPECT_EQ(log.back(), "Tessaryl: Now Playing falls back to Music and Spotify (adapter stopped (3))");
}

TEST(MediaAdapterScript, SelfTestFailureAndAMissingProgramFallBack) {
    for (const std::string& program : {writeScript("exit 1\n"), std::string("/nonexistent/adapter")}) {
        FakeMainQueue queue;
        ProcessPosix processes;
        FakeApplications apps;
        FakeImageCodec images;
        FakePlayerScripting players;
        auto old = Log::setSink([](const std::string&) {});
        MediaController media(
            {queue, processes, apps, images, players, nullptr, MediaController::AdapterPaths{program}});
        media.start();
        // Turning the queue once, with no waiting in real time, is enough for both failures to
        // show.
        queue.runUntilIdle();
        Log::setSink(old);
        EXPECT_EQ(media.backend.get(), "Music and Spotify only") << program;
    }
}
