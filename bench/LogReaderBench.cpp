/*
 * Writes synthetic Codex logs and times vanto::LogReader on them, with rg and jq as child
 * processes for comparison. The log folders are built on first use, before a benchmark's loop
 * starts, and shared by later benchmarks; CODEX_HOME has to name the wanted folder before a reader
 * is made. Runs of the reader and of the programs both yield a Timing, and Medians turns those
 * into rates. While writing, the generator counts its token-count lines, and the comparisons check
 * that number, so a fast run that skipped lines ends as an error.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Core/UsageParsing.h"
#include "Model/Services/LogReader.h"

// The Codex session-log reader on generated logs with a realistic mix of lines, against ripgrep and
// jq selecting the same lines from the same files, in one run. The logs are written once per run
// (VANTO_BENCH_LOG_MB, 1024 by default) below $TMPDIR and removed at the end. All three read from the
// page cache, which the generation just filled; "cold" means a reader without any recorded state.

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Gives the reader real time and runs background work at once on the calling thread, so that work
// falls inside the measured pass. Work handed to async, after, post or repeating is dropped and
// never runs.
class SystemClock final : public vanto::MainQueue {
public:
    vanto::TimePoint now() const override { return vanto::SystemClock::now(); }
    void async(std::function<void()>) override {}
    vanto::WorkItem after(vanto::Seconds, std::function<void()>) override { return {}; }
    void post(std::function<void()>) override {}
    void background(std::function<void()> fn) override { fn(); }

protected:
    vanto::WorkItem repeating(vanto::Seconds, vanto::Seconds, std::function<void()>) override { return {}; }
};

// Formats a time as UTC with milliseconds: 1,005 ms after the epoch gives
// 1970-01-01T00:00:01.005Z. The day is floored, so the time of day left over is not negative even
// before 1970.
std::string iso(std::chrono::system_clock::time_point t) {
    const auto ms = std::chrono::time_point_cast<std::chrono::milliseconds>(t);
    const auto days = std::chrono::floor<std::chrono::days>(ms);
    const std::chrono::year_month_day ymd{days};
    const std::chrono::hh_mm_ss hms{ms - days};
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02ld:%02ld:%02ld.%03ldZ", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), long(hms.hours().count()),
                  long(hms.minutes().count()), long(hms.seconds().count()), long(hms.subseconds().count()));
    return buf;
}

// Writes one Codex rollout after another: turns of user messages, reasoning, tool calls with their
// output, replies and a token-count event after every model response.
class Generator {
public:
    explicit Generator(unsigned seed) : m_rng(seed) {}

    // Returns exactly n bytes, already escaped for a JSON string: a line break is the two
    // characters backslash and n. The cut to n can split that pair, and a backslash left at the
    // end would escape the quote that follows, so it becomes a space. n must be at least 1,
    // because back() needs a character.
    std::string text(std::size_t n) {
        // No word here may contain token_count: rg selects lines by that text alone and would then
        // find more than markerLines. The 18 in the loop is the length of this list.
        static const char* words[] = {"const", "return", "value",    "the",  "file",        "error",
                                      "build", "test",   "function", "int",  "std::string", "if",
                                      "else",  "for",    "auto",     "path", "line",        "json"};
        std::string s;
        while (s.size() < n) {
            s += words[m_rng() % 18];
            s += (m_rng() % 9 == 0) ? "\\n" : " ";
        }
        s.resize(n);
        if (s.back() == '\\') s.back() = ' ';
        return s;
    }
    // Both ends are included and b must not be below a: between(2, 9) is 2 plus a remainder of 0
    // to 7.
    std::size_t between(std::size_t a, std::size_t b) { return a + m_rng() % (b - a + 1); }

    // Writes one log of at least `bytes` bytes. The size is checked only before a turn and before
    // a tool call, so the file runs over by what the last of these adds. markerLines is added to,
    // not reset, so one counter can cover many files. Each turn closes with a reply and a token
    // count, even when no tool call fitted.
    void file(std::ofstream& out, std::size_t bytes, std::size_t& markerLines) {
        std::size_t written = 0;
        auto put = [&](const std::string& line) {
            out << line << '\n';
            written += line.size() + 1;
        };
        put(R"({"timestamp":")" + stamp() +
            R"(","type":"session_meta","payload":{"id":"0199","cwd":"/home/u/src","originator":"codex_cli_rs","cli_version":"0.46.0","instructions":")" +
            text(between(800, 3000)) + R"("}})");
        while (written < bytes) {
            put(R"({"timestamp":")" + stamp() +
                R"(","type":"response_item","payload":{"type":"message","role":"user","content":[{"type":"input_text","text":")" +
                text(between(80, 1500)) + R"("}]}})");
            put(R"({"timestamp":")" + stamp() +
                R"(","type":"turn_context","payload":{"cwd":"/home/u/src","approval_policy":"on-request","sandbox_policy":{"mode":"workspace-write"},"model":"gpt-5-codex","effort":"medium","summary":"auto"}})");
            const std::size_t calls = between(2, 9);
            for (std::size_t c = 0; c < calls && written < bytes; ++c) {
                put(R"({"timestamp":")" + stamp() +
                    R"(","type":"response_item","payload":{"type":"reasoning","summary":[],"encrypted_content":")" +
                    std::string(between(600, 4000), 'Q') + R"("}})");
                put(R"({"timestamp":")" + stamp() +
                    R"(","type":"event_msg","payload":{"type":"agent_reasoning","text":")" +
                    text(between(100, 600)) + R"("}})");
                put(R"({"timestamp":")" + stamp() +
                    R"(","type":"response_item","payload":{"type":"function_call","name":"shell","arguments":"{\"command\":[\"bash\",\"-lc\",\")" +
                    text(between(30, 300)) + R"(\"]}","call_id":"call_1"}})");
                put(R"({"timestamp":")" + stamp() +
                    R"(","type":"response_item","payload":{"type":"function_call_output","call_id":"call_1","output":"{\"output\":\")" +
                    text(between(200, 24000)) + R"(\",\"metadata\":{\"exit_code\":0}}"}})");
                tokenCount(put);
                ++markerLines;
            }
            put(R"({"timestamp":")" + stamp() +
                R"(","type":"event_msg","payload":{"type":"agent_message","message":")" +
                text(between(100, 2000)) + R"("}})");
            tokenCount(put);
            ++markerLines;
        }
    }

private:
    // Goes through the caller's `put` so that these bytes count towards the file size. Each call
    // writes one line, and the caller must raise markerLines with it. The used percentage runs
    // from 0.0 to 99.9.
    template <class Put> void tokenCount(Put& put) {
        const double used = double(m_rng() % 1000) / 10.0;
        put(R"({"timestamp":")" + stamp() +
            R"(","type":"event_msg","payload":{"type":"token_count","info":{"total_token_usage":{"input_tokens":812345,"cached_input_tokens":700000,"output_tokens":12345,"reasoning_output_tokens":5000,"total_tokens":824690},"last_token_usage":{"input_tokens":24000,"cached_input_tokens":23000,"output_tokens":300,"reasoning_output_tokens":128,"total_tokens":24300},"model_context_window":272000},"rate_limits":{"primary":{"used_percent":)" +
            std::to_string(used) +
            R"(,"window_minutes":300,"resets_at":1772460000},"secondary":{"used_percent":12.0,"window_minutes":10080,"resets_at":1772900000},"plan_type":"plus"}}})");
    }
    // Moves the clock on by 5 to 4000 ms for each line. It is not reset between files, so a later
    // file continues where the one before it stopped.
    std::string stamp() {
        m_t += std::chrono::milliseconds(between(5, 4000));
        return iso(m_t);
    }

    std::mt19937_64 m_rng;
    std::chrono::system_clock::time_point m_t = std::chrono::system_clock::now() - std::chrono::hours(30);
};

struct Corpus {
    std::string home; // CODEX_HOME
    std::vector<std::string> files;
    std::uint64_t bytes = 0;
    std::size_t markerLines = 0;
};

std::vector<std::string>& cleanup() {
    static std::vector<std::string> dirs;
    return dirs;
}

// mkdtemp replaces the six X in place, so tmpl then holds the real path. An unset or empty TMPDIR
// means /tmp.
std::string tempDir(const char* name) {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/" + name + "-XXXXXX";
    if (!::mkdtemp(tmpl.data())) std::abort();
    // The handler is registered once, with the first folder. The call to cleanup() in this
    // condition builds the list before atexit is called; exit undoes things in reverse order, so
    // the handler still finds the list alive.
    if (cleanup().empty())
        std::atexit([] {
            for (auto& d : cleanup())
                fs::remove_all(d);
        });
    cleanup().push_back(tmpl);
    return tmpl;
}

const Corpus& bigCorpus() {
    static Corpus c = [] {
        Corpus c;
        const char* mb = std::getenv("VANTO_BENCH_LOG_MB");
        // The shift turns MiB into bytes: 1024 becomes 1,073,741,824. A value that atoll reads as
        // 0 gives a corpus without files.
        const std::uint64_t total = std::uint64_t(mb ? std::atoll(mb) : 1024) << 20;
        c.home = tempDir("vanto-bench-codex");
        Generator gen(42);
        for (int i = 0; c.bytes < total; ++i) {
            const std::string dir = c.home + "/sessions/2026/03/" + std::to_string(10 + i % 20);
            fs::create_directories(dir);
            const std::string path = dir + "/rollout-" + std::to_string(i) + ".jsonl";
            std::ofstream out(path, std::ios::binary);
            // Files aim at 1 to 12 MiB, the last one at whatever is left: with 3 MiB to go, a draw
            // of 8 is cut to 3. The total therefore passes the target only by the last file's
            // overrun.
            gen.file(out, std::min<std::uint64_t>(total - c.bytes, gen.between(1, 12) << 20), c.markerLines);
            // Closing flushes the stream; file_size would otherwise miss the bytes still in its
            // buffer.
            out.close();
            c.bytes += fs::file_size(path);
            c.files.push_back(path);
        }
        return c;
    }();
    return c;
}

// Wall and CPU seconds of one run.
struct Timing {
    // -1 marks a run that failed, and the benchmarks test for a negative wall time.
    double wall = -1, cpu = -1;
};

double cpuSeconds(const rusage& u) {
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// Keeps the calling thread, and the threads and programs it starts, on the core it runs on.
class OneCore {
public:
    // The full mask is saved before it is narrowed, since the destructor restores it. The setting
    // applies to the calling thread, and threads and programs inherit it when they are created, so
    // the pin has to exist before they start.
    OneCore() {
        ::sched_getaffinity(0, sizeof m_all, &m_all);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(::sched_getcpu(), &one);
        ::sched_setaffinity(0, sizeof one, &one);
    }
    ~OneCore() { ::sched_setaffinity(0, sizeof m_all, &m_all); }
    OneCore(const OneCore&) = delete;
    OneCore& operator=(const OneCore&) = delete;

private:
    cpu_set_t m_all;
};

// Runs a command and counts the lines it prints. With `oneCore` the command runs on the core the
// caller is on, and its output is counted on the others.
Timing run(const std::vector<std::string>& argv, std::size_t& lines, bool oneCore = false) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> args;
    for (auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid;
    int spawned;
    {
        // The pin ends with this block: the child keeps the single core it inherited, while this
        // thread has its full mask back before it reads the pipe.
        std::optional<OneCore> pin;
        if (oneCore) pin.emplace();
        spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    }
    // The parent must also close its write end before reading. The read loop ends only when no
    // process holds that end open, so it would otherwise wait forever.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        return {};
    }
    lines = 0;
    // The pipe is drained before wait4, because a child whose output fills the pipe blocks until
    // someone reads it and would never exit.
    std::vector<char> buf(1 << 20);
    for (ssize_t n; (n = ::read(fds[0], buf.data(), buf.size())) > 0;)
        lines += std::size_t(std::count(buf.data(), buf.data() + n, '\n'));
    ::close(fds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    // A program that cannot be started may show up as a spawn error or as exit status 127, and
    // both give the -1 timing. rg also exits with 1 when nothing matches, so an empty result
    // counts as a failed run.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return {std::chrono::duration<double>(Clock::now() - start).count(), cpuSeconds(usage)};
}

// Takes a copy because it sorts. Seven values give the fourth smallest; an even count gives the
// upper of the middle two, so {1, 2, 3, 4} yields 3. A failed run's -1 sorts to the front and
// takes part like any other value.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

// One cold pass of the reader over the whole corpus, the way the store's first pass runs.
Timing readerPass(std::size_t& lines, bool& limitsFound, bool oneCore = false) {
    // Declared before the reader, so threads the reader starts inherit the core, and the mask is
    // restored only after the reader is gone.
    std::optional<OneCore> pin;
    if (oneCore) pin.emplace();
    SystemClock clock;
    vanto::LogReader reader(clock);
    // RUSAGE_SELF adds up all threads of the process, so the CPU time can exceed the wall time
    // when the reader works on several cores.
    rusage before{}, after{};
    ::getrusage(RUSAGE_SELF, &before);
    // Making the reader is not timed, whereas run() includes the start of its program.
    const auto start = Clock::now();
    auto usage = reader.read();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ::getrusage(RUSAGE_SELF, &after);
    lines = reader.lastPass().linesHandled;
    limitsFound = usage && usage->limits;
    return {seconds, cpuSeconds(after) - cpuSeconds(before)};
}

// Each file is named on the command line, so rg searches no folders, and the whole list has to fit
// the system's limit on arguments.
std::vector<std::string> rgCommand(const Corpus& c, bool oneThread) {
    std::vector<std::string> rg = {
        "rg", "--no-config", "--no-ignore", "--no-filename", "--no-line-number", "--fixed-strings"};
    if (oneThread) rg.push_back("-j1");
    rg.push_back("token_count");
    rg.insert(rg.end(), c.files.begin(), c.files.end());
    return rg;
}

// Medians of kRuns runs, the reader's and the peer's taken in turns so that both meet the same load.
constexpr int kRuns = 7;
struct Medians {
    std::vector<double> wall, cpu;
    void add(Timing t) {
        wall.push_back(t.wall);
        cpu.push_back(t.cpu);
    }
    // A corpus of 1.074 GB read in a median of 0.5 s gives about 2.15 GB/s; a median of -1 gives a
    // negative rate.
    double gbps(double gb) const { return gb / median(wall); }
    double cpuMs() const { return median(cpu) * 1e3; }
};

// The reader against rg and jq selecting the same lines of the same files, medians of kRuns runs
// (jq, far slower, runs once). "Cold" means a new reader; the files are in the page cache for all.
// The reader spreads a first pass over the cores, rg over its threads; rg -j1 is beside it.
void BM_ColdReadAgainstRgAndJq(benchmark::State& state) {
    const Corpus& c = bigCorpus();
    ::setenv("CODEX_HOME", c.home.c_str(), 1);
    std::size_t readerLines = 0, rgLines = 0, rgAllLines = 0, jqLines = 0;
    bool limitsFound = false;
    // jq parses each line and tests the field, while rg matches raw text. They agree because only
    // tokenCount writes that text.
    std::vector<std::string> jq = {"jq", "-c", R"(select(.payload.type == "token_count"))"};
    jq.insert(jq.end(), c.files.begin(), c.files.end());
    Medians reader, rgOne, rgAll;
    bool missing = false;
    for (auto _ : state) {
        for (int i = 0; i < kRuns; ++i) {
            reader.add(readerPass(readerLines, limitsFound));
            rgOne.add(run(rgCommand(c, true), rgLines));
            rgAll.add(run(rgCommand(c, false), rgAllLines));
            missing |= rgOne.wall.back() < 0 || rgAll.wall.back() < 0;
        }
        // Reports the reader's median as the benchmark's time; the measured loop itself also holds
        // all the rg runs.
        state.SetIterationTime(median(reader.wall));
    }
    const Timing jqRun = run(jq, jqLines);

    const double gb = double(c.bytes) / 1e9;
    state.counters["MiB"] = double(c.bytes) / (1 << 20);
    state.counters["files"] = double(c.files.size());
    state.counters["reader_GBps"] = reader.gbps(gb);
    state.counters["reader_cpu_ms"] = reader.cpuMs();
    state.counters["reader_lines"] = double(readerLines);
    state.counters["expected_lines"] = double(c.markerLines);
    state.counters["rg_j1_GBps"] = rgOne.gbps(gb);
    state.counters["rg_j1_cpu_ms"] = rgOne.cpuMs();
    state.counters["rg_all_GBps"] = rgAll.gbps(gb);
    state.counters["rg_all_cpu_ms"] = rgAll.cpuMs();
    state.counters["rg_lines"] = double(rgLines);
    state.counters["jq_GBps"] = jqRun.wall > 0 ? gb / jqRun.wall : 0;
    state.counters["jq_lines"] = double(jqLines);
    // The other program's time divided by the reader's: 1.2 s against 0.4 s gives 3, so above 1
    // the reader is faster.
    state.counters["x_rg_all"] = median(rgAll.wall) / median(reader.wall);
    state.counters["x_jq"] = jqRun.wall / median(reader.wall);
    if (!limitsFound || readerLines != c.markerLines || rgAllLines != c.markerLines)
        state.SkipWithError("the reader missed lines");
    if (missing || jqRun.wall < 0) state.SkipWithError("rg or jq is missing (scripts/setup installs both)");
}
BENCHMARK(BM_ColdReadAgainstRgAndJq)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The reader and rg -j1 each held to one and the same core, in turns, over the same files; rg's
// output is counted on the other cores. x_rg_j1 above 1 means the reader is the faster.
void BM_OneCoreAgainstRgJ1(benchmark::State& state) {
    const Corpus& c = bigCorpus();
    ::setenv("CODEX_HOME", c.home.c_str(), 1);
    std::size_t readerLines = 0, rgLines = 0;
    bool limitsFound = false;
    Medians reader, rg;
    for (auto _ : state) {
        for (int i = 0; i < kRuns; ++i) {
            reader.add(readerPass(readerLines, limitsFound, true));
            rg.add(run(rgCommand(c, true), rgLines, true));
        }
        state.SetIterationTime(median(reader.wall));
    }
    const double gb = double(c.bytes) / 1e9;
    state.counters["reader_GBps"] = reader.gbps(gb);
    state.counters["reader_cpu_ms"] = reader.cpuMs();
    state.counters["rg_j1_GBps"] = rg.gbps(gb);
    state.counters["rg_j1_cpu_ms"] = rg.cpuMs();
    state.counters["x_rg_j1"] = median(rg.wall) / median(reader.wall);
    // Compares CPU time alone, which leaves out time spent waiting, such as rg blocked on a full
    // pipe.
    state.counters["x_rg_j1_cpu"] = median(rg.cpu) / median(reader.cpu);
    if (!limitsFound || readerLines != c.markerLines || rgLines != c.markerLines)
        state.SkipWithError("the reader missed lines");
    // The median is negative only when at least four of the seven runs failed.
    if (rg.wall.empty() || median(rg.wall) < 0)
        state.SkipWithError("rg is missing (scripts/setup installs it)");
}
BENCHMARK(BM_OneCoreAgainstRgJ1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The reader alone, for profiles.
void BM_ColdReadOnly(benchmark::State& state) {
    ::setenv("CODEX_HOME", bigCorpus().home.c_str(), 1);
    std::size_t lines = 0;
    bool limits = false;
    // The library chooses the number of iterations; each one makes a new reader, so every pass
    // stays cold.
    for (auto _ : state)
        state.SetIterationTime(readerPass(lines, limits).wall);
}
BENCHMARK(BM_ColdReadOnly)->UseManualTime()->Unit(benchmark::kMillisecond);

// The pass the store runs every minute while the card is shown: 1,000 logs, none of them grown.
const std::string& rereadHome() {
    static const std::string home = [] {
        const std::string h = tempDir("vanto-bench-reread");
        Generator gen(7);
        // The generator needs a counter, but the reread benchmarks do not check lines, so its
        // value is dropped.
        std::size_t markers = 0;
        for (int i = 0; i < 1000; ++i) {
            // Spreads the 1000 logs over 20 folders, 50 in each.
            const std::string dir = h + "/sessions/2026/03/" + std::to_string(10 + i % 20);
            fs::create_directories(dir);
            std::ofstream out(dir + "/rollout-" + std::to_string(i) + ".jsonl", std::ios::binary);
            gen.file(out, 20000, markers);
        }
        return h;
    }();
    return home;
}

void BM_RereadNoGrowth1000Files(benchmark::State& state) {
    const std::string& home = rereadHome();
    ::setenv("CODEX_HOME", home.c_str(), 1);
    SystemClock clock;
    vanto::LogReader reader(clock);
    // This untimed pass takes in all the logs, so the loop measures only repeat reads by the same
    // reader.
    reader.read();
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.read());
    state.counters["files_opened"] = double(reader.lastPass().filesOpened);
    state.counters["bytes_read"] = double(reader.lastPass().bytesRead);
}
BENCHMARK(BM_RereadNoGrowth1000Files)->Unit(benchmark::kMillisecond);

// The floor for a reread: a walk over the same folders that only looks at each entry's size and time.
void BM_StatWalk1000Files(benchmark::State& state) {
    const std::string root = rereadHome() + "/sessions";
    for (auto _ : state) {
        std::size_t seen = 0;
        std::uintmax_t bytes = 0;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            struct stat st {};
            if (::stat(e.path().c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
                ++seen;
                // Adding the lowest bit of the modification time makes the walk use the time as
                // well as the size.
                bytes += std::uintmax_t(st.st_size) + std::uintmax_t(st.st_mtim.tv_sec & 1);
            }
        }
        benchmark::DoNotOptimize(bytes);
        // Must match the number of logs rereadHome writes; folders are not counted.
        if (seen != 1000) state.SkipWithError("the walk missed files");
    }
}
BENCHMARK(BM_StatWalk1000Files)->Unit(benchmark::kMillisecond);

} // namespace
