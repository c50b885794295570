// Reading a calendar store of 5,000 events (200 of them repeating) for a 7-day window: the memory a
// store keeps per event, the first read with a fresh store (CPU time of all its threads), and a reread
// when nothing changed; beside them the same figures of khal listing the same week of the same folders.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Core/LocalCalendar.h"
#include "Linux/VdirEventStore.h"

namespace {

using namespace std::chrono;

// Runs nothing: the store only posts change notices to it.
struct IdleQueue final : vanto::MainQueue {
    vanto::TimePoint now() const override { return system_clock::now(); }
    void async(std::function<void()>) override {}
    vanto::WorkItem after(vanto::Seconds, std::function<void()>) override { return vanto::WorkItem::make(); }
    void post(std::function<void()>) override {}
    void background(std::function<void()> fn) override { fn(); }

protected:
    vanto::WorkItem repeating(vanto::Seconds, vanto::Seconds, std::function<void()>) override {
        return vanto::WorkItem::make();
    }
};

std::string stamp(system_clock::time_point t) {
    std::time_t s = system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&s, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// The generated store, removed again when the program ends.
struct Fixture {
    std::string root;
    ~Fixture() {
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);
    }
};

std::string makeFixture(const std::string& name, int count) {
    std::string dir = std::filesystem::temp_directory_path().string() + "/vanto-bench-" + name + "-" +
                      std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    const auto now = system_clock::now();
    const char* rules[] = {"FREQ=DAILY",
                           "FREQ=WEEKLY;BYDAY=MO,WE,FR",
                           "FREQ=MONTHLY;BYMONTHDAY=15",
                           "FREQ=WEEKLY;INTERVAL=2",
                           "FREQ=DAILY;COUNT=400",
                           "FREQ=YEARLY"};
    for (int k = 0; k < 5; ++k)
        std::filesystem::create_directories(dir + "/calendar" + std::to_string(k));
    for (int i = 0; i < count; ++i) {
        std::string cal = dir + "/calendar" + std::to_string(i % 5);
        std::string uid = "event-" + std::to_string(i);
        std::ofstream out(cal + "/" + uid + ".ics");
        out << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nBEGIN:VEVENT\r\nUID:" << uid
            << "\r\nDTSTAMP:20250101T000000Z\r\n";
        if (i % 25 == 0) { // 200 repeating series that began one to three years ago
            auto start = floor<hours>(now - hours(24 * (365 + (i % 730))));
            out << "DTSTART;TZID=Europe/Berlin:" << stamp(start).substr(0, 15) << "\r\nDURATION:PT45M\r\n"
                << "RRULE:" << rules[(i / 25) % 6] << "\r\n";
        } else { // single events spread over a year around today
            auto start = floor<minutes>(now + minutes(((i * 7919) % (365 * 24 * 60)) - 182 * 24 * 60));
            out << "DTSTART:" << stamp(start) << "\r\nDTEND:" << stamp(start + hours(1)) << "\r\n";
        }
        out << "SUMMARY:Event " << i << "\r\nLOCATION:Room " << i % 40
            << "\r\nDESCRIPTION:Notes for the event\\, with a link "
               "https://meet.google.com/abc-defg-hij\r\n"
            << "END:VEVENT\r\nEND:VCALENDAR\r\n";
    }
    return dir;
}

constexpr int kEvents = 5000;

const std::string& fixture() {
    static Fixture made{makeFixture("calendars", kEvents)};
    return made.root;
}

const std::vector<std::string> kCalendars = {"calendar0", "calendar1", "calendar2", "calendar3", "calendar4"};

void window(system_clock::time_point& from, system_clock::time_point& to) {
    from = vanto::LocalCalendar::startOfDay(system_clock::now());
    to = *vanto::LocalCalendar::addDays(from, 7);
}

// Resident set and bytes taken from malloc (every arena) of the whole process.
struct Footprint {
    double resident = 0;
    double heap = 0;
};

Footprint footprint() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    struct mallinfo2 m = mallinfo2();
    return {static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)),
            static_cast<double>(m.uordblks + m.hblkhd)};
}

// What a store holding the 5,000 events adds to the process once they are read, per event. What any
// store costs once (libical's zone tables, the reading threads' arenas) is paid first by reading a
// small store of its own. Runs first, in a process that read nothing else yet.
void BM_ResidentPerEvent(benchmark::State& state) {
    const std::string& root = fixture();
    IdleQueue queue;
    system_clock::time_point from, to;
    window(from, to);
    {
        Fixture warm{makeFixture("warm", 600)};
        vanto::VdirEventStore store(queue, warm.root);
        store.events(from, to, kCalendars);
    }
    ::malloc_trim(0);
    Footprint before, after;
    std::unique_ptr<vanto::VdirEventStore> store;
    for (auto _ : state) {
        before = footprint();
        store = std::make_unique<vanto::VdirEventStore>(queue, root);
        benchmark::DoNotOptimize(store->events(from, to, kCalendars).size());
        after = footprint();
    }
    state.counters["resident_B_per_event"] = (after.resident - before.resident) / kEvents;
    state.counters["heap_B_per_event"] = (after.heap - before.heap) / kEvents;
}
BENCHMARK(BM_ResidentPerEvent)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstRead(benchmark::State& state) {
    const std::string& root = fixture();
    IdleQueue queue;
    system_clock::time_point from, to;
    window(from, to);
    std::size_t found = 0;
    for (auto _ : state) {
        auto store = std::make_unique<vanto::VdirEventStore>(queue, root);
        found = store->events(from, to, kCalendars).size();
        benchmark::DoNotOptimize(found);
        state.PauseTiming(); // freeing the parsed files is not part of reading them
        store.reset();
        state.ResumeTiming();
    }
    state.counters["occurrences"] = static_cast<double>(found);
}
BENCHMARK(BM_FirstRead)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_RereadUnchanged(benchmark::State& state) {
    const std::string& root = fixture();
    IdleQueue queue;
    system_clock::time_point from, to;
    window(from, to);
    vanto::VdirEventStore store(queue, root);
    store.events(from, to, kCalendars);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.events(from, to, kCalendars).size());
}
BENCHMARK(BM_RereadUnchanged)->Unit(benchmark::kMillisecond)->UseRealTime();

struct PeerRun {
    bool ran = false;
    double ms = 0;
    double peakResident = 0;
};

// One `khal list today 7d` over the store, with its own configuration and index beside the store.
PeerRun khalList(const std::string& root) {
    const std::string conf = root + "/khal.conf";
    if (!std::filesystem::exists(conf)) {
        std::ofstream out(conf);
        out << "[calendars]\n";
        for (const auto& c : kCalendars)
            out << "[[" << c << "]]\npath = " << root << "/" << c << "\n";
        out << "[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
               "datetimeformat = %Y-%m-%d %H:%M\nlongdatetimeformat = %Y-%m-%d %H:%M\n[sqlite]\npath = "
            << root << "/khal.db\n";
    }
    const char* argv[] = {"khal", "-c", conf.c_str(), "list", "today", "7d", nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const auto began = steady_clock::now();
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, "khal", &quiet, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (failed) return {};
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return {true, duration<double, std::milli>(steady_clock::now() - began).count(),
            static_cast<double>(usage.ru_maxrss) * 1024};
}

// khal keeps an index of the folders in SQLite: its first listing builds it, the second reads it.
// Its memory per event is how much more its peak resident set is than listing an empty store. The
// times are whole runs of the program, its start (about the empty store's time) included.
void BM_PeerKhal(benchmark::State& state) {
    const std::string& root = fixture();
    Fixture empty{makeFixture("empty", 0)};
    PeerRun none, first, again;
    for (auto _ : state) {
        none = khalList(empty.root);
        first = khalList(root);
        again = khalList(root);
    }
    if (!none.ran || !first.ran || !again.ran) {
        state.SkipWithError("khal did not run (scripts/setup installs it)");
        return;
    }
    state.counters["empty_store_ms"] = none.ms;
    state.counters["first_read_ms"] = first.ms;
    state.counters["reread_ms"] = again.ms;
    state.counters["resident_B_per_event"] = (first.peakResident - none.peakResident) / kEvents;
}
BENCHMARK(BM_PeerKhal)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
