#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../tests/fakes/FakeMainQueue.h"
#include "../tests/fakes/FakePasteboard.h"
#include "../tests/fakes/FakePngConverter.h"
#include "../tests/fakes/FakeSystemBeep.h"
#include "../tests/fakes/UnavailableShelfDesktop.h"
#include "Core/UrlText.h"
#include "Model/Services/ShelfModel.h"

using namespace vanto;
namespace fs = std::filesystem;

namespace {
// A folder for the run: $VANTO_BENCH_DIR (to measure a particular disk) or a fresh one in $TMPDIR.
std::string benchFolder() {
    if (const char* d = std::getenv("VANTO_BENCH_DIR"); d && *d) return d;
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/vanto-bench-XXXXXX";
    return ::mkdtemp(tmpl.data()) ? tmpl : "/tmp";
}
} // namespace

// Every change to the shelf is saved at once, on the main thread: adding to a full shelf is a
// merge over 60 items and a whole rewrite of the file.
static void BM_AddToFullShelfAndSave(benchmark::State& state) {
    const std::string folder = benchFolder();
    test::FakeMainQueue queue;
    test::FakePasteboard board;
    test::FakeSystemBeep beep;
    test::FakePngConverter images;
    test::UnavailableShelfDesktop desktop;
    ShelfModel model(
        {queue, board, beep, images, [] { return 0; }, folder + "/Vanto/shelf.json", desktop.desktop()});
    std::vector<std::string> urls;
    for (int i = 0; i < 20; ++i) {
        const std::string path = folder + "/files/Document number " + std::to_string(i) + ".pdf";
        fs::create_directories(folder + "/files");
        std::ofstream(path) << "x";
        urls.push_back(UrlText::fileURL(path));
        urls.push_back("https://example.org/articles/" + std::to_string(i) + "?ref=shelf");
    }
    model.addURLs(urls);
    for (int i = 0; i < 20; ++i)
        model.addText(std::string(200, 'a' + i % 26) + " note " + std::to_string(i));
    if (model.items().size() != 60) state.SkipWithError("the shelf is not full");

    int n = 0;
    for (auto _ : state)
        model.addText("A new note " + std::to_string(n++));
    fs::remove_all(folder + "/Vanto");
    fs::remove_all(folder + "/files");
}
BENCHMARK(BM_AddToFullShelfAndSave)->Unit(benchmark::kMicrosecond);
