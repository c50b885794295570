// The session-log reader on a log that grows in appends of any size: it must hand over exactly the
// complete lines holding the marker that a plain split of the whole log finds. The input is repeated
// so that appends and lines also cross the reader's read chunks.
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "FuzzInput.h"
#include "MarkerLinesReference.h"
#include "Model/Services/LogReader.h"
#include "fakes/FakeMainQueue.h"

namespace {

const std::string& logPath() {
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/vanto-log-fuzz-XXXXXX";
        if (!::mkdtemp(dir.data())) std::abort();
        return dir + "/rollout.jsonl";
    }();
    static const bool removedAtExit = [] {
        std::atexit([] {
            ::unlink(path.c_str());
            ::rmdir(path.substr(0, path.rfind('/')).c_str());
        });
        return true;
    }();
    (void)removedAtExit;
    return path;
}

void append(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    VANTO_FUZZ_CHECK(fd >= 0);
    VANTO_FUZZ_CHECK(::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()));
    ::close(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vanto;
    fuzz::Input in(data, size);
    const bool shortMarker = in.byte() & 1;
    const std::size_t repeats = 1 + in.byte() * 4;
    const std::size_t step = 1 + std::size_t(in.number(3) & 0x3ffff);
    const std::string_view piece = in.rest();
    std::string text;
    for (std::size_t i = 0; i < repeats && text.size() < (std::size_t(400) << 10); ++i)
        text += piece;

    const std::string marker = shortMarker ? "k_" : std::string(LogReader::codexMarker);
    const std::string& path = logPath();
    ::unlink(path.c_str());
    test::FakeMainQueue clock;
    LogReader reader(clock);
    std::vector<std::string> handed;
    const auto take = [&](std::string_view line) { handed.emplace_back(line); };
    for (std::size_t at = 0, n = step; at < text.size(); at += n, n = n * 3 % 0x40000 + 1) {
        append(path, std::string_view(text).substr(at, n));
        reader.readNew(path, marker, take);
    }
    VANTO_FUZZ_CHECK(handed == test::markerLines(text, marker));
    return 0;
}
