/*
 * Measures a separate program from the outside: each pass makes a throwaway folder, builds an
 * environment that points into it, spawns the binary with its output sent to /dev/null, and waits
 * for it to exit. The timer runs only around the spawn and the wait, so preparing and deleting the
 * folder is not counted. The largest memory peak over the passes is kept and reported once at the
 * end.
 */
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A fresh home, XDG and temporary folder for one run, as a first run on a new account sees it.
std::vector<std::string> freshEnvironment(const std::string& root) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        // These names are dropped rather than overridden: HOME, TMPDIR and the XDG folders are
        // added again below, and a second entry with the same name would leave it open which one
        // the child reads.
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM" || name == "HOME" ||
            name.rfind("XDG_", 0) == 0 || name == "TMPDIR")
            continue;
        env.push_back(entry);
    }
    for (const char* dir : {"home", "tmp", "run"})
        fs::create_directories(root + "/" + dir);
    // Replaces the mode with 0700, which the XDG rules demand of a runtime folder.
    fs::permissions(root + "/run", fs::perms::owner_all);
    env.push_back("HOME=" + root + "/home");
    env.push_back("XDG_CONFIG_HOME=" + root + "/home/.config");
    env.push_back("XDG_DATA_HOME=" + root + "/home/.local/share");
    env.push_back("XDG_CACHE_HOME=" + root + "/home/.cache");
    env.push_back("XDG_RUNTIME_DIR=" + root + "/run");
    env.push_back("TMPDIR=" + root + "/tmp");
    return env;
}

// The whole --snapshots run of the built program, from exec to exit, without a display; the
// resident-memory peak of the run is reported beside the time.
void BM_SnapshotsRun(benchmark::State& state) {
    const std::string program = VANTO_BINARY_DIR "/src/vanto";
    long peakKiB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        char tmpl[] = "/tmp/vanto-snapbench-XXXXXX";
        const std::string root = ::mkdtemp(tmpl);
        const auto envStrings = freshEnvironment(root);
        // Holds bare pointers into envStrings, which must stay alive and unchanged until the
        // spawn; the closing null ends the list.
        std::vector<char*> envp;
        for (const auto& e : envStrings)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        const std::string out = root + "/out";
        std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>("--snapshots"),
                                const_cast<char*>(out.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        state.ResumeTiming();

        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
            state.SkipWithError("could not start the program");
            break;
        }
        int status = 0;
        struct rusage usage {};
        ::wait4(pid, &status, 0, &usage);

        state.PauseTiming();
        posix_spawn_file_actions_destroy(&actions);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("the run did not end with status 0");
        // wait4 fills usage for this child alone, and Linux gives ru_maxrss in KiB, so 204800 is
        // reported as 200.
        peakKiB = std::max(peakKiB, usage.ru_maxrss);
        fs::remove_all(root);
        state.ResumeTiming();
    }
    state.counters["peak_RSS_MB"] = double(peakKiB) / 1024.0;
}

} // namespace

// Real time is needed because the work happens in the child, whose CPU time is not the benchmark's
// own.
BENCHMARK(BM_SnapshotsRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
