// The now-playing adapter's JSON lines, as its output arrives: in pieces of any size, with whole
// states and differences, into a controller that keeps its state from one input to the next.
#include <memory>

#include "FuzzInput.h"
#include "Model/Services/MediaController.h"
#include "fakes/FakeMainQueue.h"
#include "fakes/FakeMedia.h"
#include "fakes/FakeProcessLauncher.h"

namespace {
struct Rig {
    vanto::test::FakeMainQueue queue;
    vanto::test::FakeProcessLauncher processes;
    vanto::test::FakeApplications apps;
    vanto::test::FakeImageCodec images;
    vanto::test::FakePlayerScripting players;
    vanto::test::FakeSleepEvents sleep;
    std::unique_ptr<vanto::MediaController> media;

    Rig() {
        apps.installed = {"org.player"};
        vanto::MediaController::Ports ports{queue, processes, apps, images, players, &sleep, std::nullopt};
        ports.adapter = vanto::MediaController::AdapterPaths{"/opt/vanto/vanto-media-adapter"};
        media = std::make_unique<vanto::MediaController>(ports);
        media->start();
        queue.runUntilIdle();
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Rig rig;
    if (rig.processes.streams.empty()) return 0;
    vanto::fuzz::Input in(data, size);
    const std::size_t piece = 1 + in.byte() % 64;
    const std::string_view text = in.rest();
    for (std::size_t at = 0; at < text.size(); at += piece)
        rig.processes.last().write(std::string(text.substr(at, piece)));
    rig.queue.advance(vanto::Seconds(0.5));
    (void)rig.media->elapsed(rig.queue.now());
    return 0;
}
