#include "Model/Services/LogReader.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <pwd.h>
#include <sched.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "Core/MarkerSearch.h"
#include "Core/UsageParsing.h"

namespace vanto {

namespace fs = std::filesystem;

namespace {

bool existsAt(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

// Two spellings of one folder compare equal once "." and ".." and repeated or trailing slashes are gone.
std::string standardized(const fs::path& p) {
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

// Home entries named .claude or .claude-*, in name order: a folder listing has no stable order here.
std::vector<fs::path> claudeHomeEntries(const fs::path& home) {
    std::vector<fs::path> out;
    if (home.empty()) return out;
    std::error_code ec;
    fs::directory_iterator it(home, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name == ".claude" || name.rfind(".claude-", 0) == 0) out.push_back(it->path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

fs::path LogReader::homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

std::vector<fs::path> LogReader::claudeRoots() {
    std::vector<fs::path> candidates;
    if (const char* env = std::getenv("CLAUDE_CONFIG_DIR")) {
        std::string value = env;
        std::size_t start = 0;
        while (start <= value.size()) {
            std::size_t comma = value.find(',', start);
            if (comma == std::string::npos) comma = value.size();
            if (comma > start) candidates.emplace_back(value.substr(start, comma - start));
            start = comma + 1;
        }
    }
    const fs::path home = homeFolder();
    if (!home.empty()) candidates.push_back(home / ".config/claude");
    for (auto& p : claudeHomeEntries(home))
        candidates.push_back(std::move(p));

    std::vector<fs::path> roots;
    std::vector<std::string> seen;
    for (const auto& c : candidates) {
        fs::path projects = c / "projects";
        if (!existsAt(projects)) continue;
        std::string key = standardized(projects);
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
        seen.push_back(std::move(key));
        roots.push_back(std::move(projects));
    }
    return roots;
}

std::optional<fs::path> LogReader::codexRoot() {
    fs::path base;
    if (const char* env = std::getenv("CODEX_HOME")) {
        base = env;
    } else {
        const fs::path home = homeFolder();
        if (home.empty()) return std::nullopt;
        base = home / ".codex";
    }
    fs::path sessions = base / "sessions";
    if (!existsAt(sessions)) return std::nullopt;
    return sessions;
}

namespace {

std::chrono::system_clock::time_point modified(const struct stat& st) {
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
}

// Closes the file on every way out; a failed close changes nothing.
struct FileHandle {
    int fd;
    ~FileHandle() {
        if (fd >= 0) ::close(fd);
    }
};

// Small enough that a chunk read from the page cache is still in the core's own cache when it is
// searched.
constexpr std::size_t kChunk = std::size_t(1) << 17;

// One buffer per thread for all its reads: a fresh one per file would cost page faults on every file.
char* readBuffer() {
    struct Buffer {
        char* data = static_cast<char*>(std::aligned_alloc(4096, kChunk));
        ~Buffer() { std::free(data); }
    };
    thread_local Buffer buffer;
    if (!buffer.data) throw std::bad_alloc();
    return buffer.data;
}

// Splits what a file gained into lines. A line that began in an earlier chunk (or pass) is carried
// in `partial`; inside a chunk only the stretches around a marker hit are looked at, so the bytes
// of other lines are passed over at memory speed.
class LineSplitter {
public:
    LineSplitter(std::string_view marker, const std::function<void(std::string_view)>& handler,
                 std::size_t& handled)
        : m_search(marker), m_handler(handler), m_handled(handled) {}

    void feed(const char* data, std::size_t n, std::string& partial) {
        const char* end = data + n;
        const char* first = static_cast<const char*>(std::memchr(data, '\n', n));
        if (!first) {
            partial.append(data, n);
            return;
        }
        if (!partial.empty()) {
            partial.append(data, std::size_t(first - data));
            if (contains(partial.data(), partial.size())) emit(partial);
            partial.clear();
        } else if (contains(data, std::size_t(first - data))) {
            emit(std::string_view(data, std::size_t(first - data)));
        }
        const char* from = first + 1;
        const char* last = static_cast<const char*>(::memrchr(from, '\n', std::size_t(end - from)));
        if (last) scan(from, last);
        const char* tail = last ? last + 1 : from;
        partial.assign(tail, std::size_t(end - tail));
    }

private:
    bool contains(const char* p, std::size_t n) const { return m_search.find(p, n) != nullptr; }
    void emit(std::string_view line) {
        ++m_handled;
        m_handler(line);
    }
    // Every line in [from, last], which ends with the line feed at `last`.
    void scan(const char* from, const char* last) {
        const char* pos = from;
        while (pos < last) {
            const char* hit = m_search.find(pos, std::size_t(last - pos));
            if (!hit) return;
            const char* before = static_cast<const char*>(::memrchr(pos, '\n', std::size_t(hit - pos)));
            const char* start = before ? before + 1 : pos;
            const char* stop = static_cast<const char*>(std::memchr(hit, '\n', std::size_t(last - hit) + 1));
            emit(std::string_view(start, std::size_t(stop - start)));
            pos = stop + 1;
        }
    }

    MarkerSearch m_search;
    const std::function<void(std::string_view)>& m_handler;
    std::size_t& m_handled;
};

} // namespace

namespace {

// Walks a folder with descriptors relative to their parent, so each entry costs one short lookup.
// Hidden entries are skipped (a hidden folder with everything below it), symbolic links to folders
// are not followed. Calls found(parent descriptor, name, path, size) for every chosen log.
template <class Found>
void walk(int dirfd, std::string& path, std::chrono::system_clock::time_point since, const Found& found) {
    DIR* dir = ::fdopendir(dirfd);
    if (!dir) {
        ::close(dirfd);
        return;
    }
    const std::size_t base = path.size();
    while (const dirent* e = ::readdir(dir)) {
        const char* name = e->d_name;
        if (name[0] == '.') continue; // hidden, and "." and ".."
        unsigned char type = e->d_type;
        struct stat st {};
        if (type == DT_UNKNOWN || type == DT_LNK || type == DT_REG) {
            const int flags = type == DT_UNKNOWN ? AT_SYMLINK_NOFOLLOW : 0;
            if (::fstatat(::dirfd(dir), name, &st, flags) != 0) continue;
            if (type == DT_UNKNOWN)
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
            else if (type == DT_LNK)
                type = S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        path.resize(base);
        path += '/';
        path += name;
        if (type == DT_DIR) {
            const int sub = ::openat(::dirfd(dir), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0) walk(sub, path, since, found);
        } else if (type == DT_REG) {
            const std::size_t n = std::strlen(name);
            // Exactly ".jsonl" in lower case, after a name of at least one character.
            if (n > 6 && std::memcmp(name + n - 6, ".jsonl", 6) == 0 && modified(st) >= since)
                found(::dirfd(dir), name, path, std::uint64_t(st.st_size));
        }
    }
    path.resize(base);
    ::closedir(dir);
}

template <class Found>
void walkRoot(const fs::path& folder, std::chrono::system_clock::time_point since, const Found& found) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    std::string path = folder.string();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    walk(fd, path, since, found);
}

} // namespace

std::vector<fs::path> LogReader::jsonl(const fs::path& folder, std::chrono::system_clock::time_point since) {
    std::vector<fs::path> out;
    walkRoot(folder, since,
             [&](int, const char*, const std::string& path, std::uint64_t) { out.emplace_back(path); });
    return out;
}

void LogReader::readNew(const fs::path& file, std::string_view marker,
                        const std::function<void(std::string_view)>& handler) {
    std::lock_guard guard(m_lock);
    readNewLocked(file.string(), ::open(file.c_str(), O_RDONLY | O_CLOEXEC), marker, handler);
}

void LogReader::readNewLocked(const std::string& path, int fd, std::string_view marker,
                              const std::function<void(std::string_view)>& handler) {
    readFile(fd, marker, m_files[path], m_stats, handler);
}

void LogReader::readFile(int fd, std::string_view marker, FileState& state, PassStats& stats,
                         const std::function<void(std::string_view)>& handler) {
    FileHandle h{fd};
    if (h.fd < 0) return;
    ++stats.filesOpened;
    const off_t measured = ::lseek(h.fd, 0, SEEK_END);
    if (measured < 0) {
        state = FileState{};
        return;
    }
    const auto length = std::uint64_t(measured);
    std::uint64_t start = state.offset;
    if (length < state.offset) {
        // Cut or rewritten: everything is new again.
        state.leftover.clear();
        start = 0;
    }
    if (start >= length) {
        state.offset = start;
        return;
    }

    // Only up to the measured length: bytes appended meanwhile wait for the next pass, so every
    // line reaches the handler once and the leftover stays the true start of the unfinished line.
    std::string partial = state.leftover;
    LineSplitter splitter(marker, handler, stats.linesHandled);
    char* chunk = readBuffer();
    std::uint64_t at = start;
    while (at < length) {
        const std::size_t want = std::size_t(std::min<std::uint64_t>(kChunk, length - at));
        const ssize_t n = ::pread(h.fd, chunk, want, off_t(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        stats.bytesRead += std::uint64_t(n);
        splitter.feed(chunk, std::size_t(n), partial);
        at += std::uint64_t(n);
    }
    // A read that gave nothing leaves the state as it was; one that stopped early keeps what it took in.
    if (at == start) return;
    if (partial.size() >= leftoverLimit) partial.clear();
    state.offset = at;
    state.leftover = std::move(partial);
}

struct LogReader::LogJob {
    std::string path;
    FileState state;
    std::uint64_t fresh = 0; // bytes gained since the last pass, as the walk measured them
    PassStats stats;
    // What the file's lines gave, in file order; of their limits only those a later pass would keep.
    std::vector<UsageEntry> entries;
    std::optional<CodexLimits> limits;
};

namespace {

// Limits are replaced by those of a line at least as new, so the last of the newest wins, however
// the lines were grouped on the way.
void keepNewest(std::optional<CodexLimits>& kept, std::optional<CodexLimits>&& candidate) {
    if (candidate && (!kept || candidate->date >= kept->date)) kept = std::move(candidate);
}

// Below this much new data a pass is quicker on one thread than starting others.
constexpr std::uint64_t kParallelBytes = std::uint64_t(32) << 20;

// The cores this process may run on: more threads than that only take turns on them.
std::size_t usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return std::size_t(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace

std::optional<CodexUsage> LogReader::read() {
    std::lock_guard guard(m_lock);
    m_stats = PassStats{};
    const auto cut = m_clock.now() - lookBack;
    const auto root = codexRoot();
    if (root) {
        std::vector<LogJob> jobs;
        std::uint64_t fresh = 0;
        walkRoot(*root, cut, [&](int, const char*, const std::string& path, std::uint64_t size) {
            // The walk already measured the file: one that has not moved since the last pass holds
            // nothing new, and opening it would cost more than the whole walk.
            auto known = m_files.find(path);
            if (known != m_files.end() && known->second.offset == size) return;
            LogJob job{path, known != m_files.end() ? known->second : FileState{}};
            job.fresh = size > job.state.offset ? size - job.state.offset : size;
            fresh += job.fresh;
            jobs.push_back(std::move(job));
        });
        takeIn(jobs, fresh >= kParallelBytes);
        // In walk order, as one thread reading them one after another would have taken them.
        for (LogJob& job : jobs) {
            m_files[job.path] = std::move(job.state);
            m_stats.filesOpened += job.stats.filesOpened;
            m_stats.bytesRead += job.stats.bytesRead;
            m_stats.linesHandled += job.stats.linesHandled;
            m_codexEntries.insert(m_codexEntries.end(), job.entries.begin(), job.entries.end());
            keepNewest(m_codexLimits, std::move(job.limits));
        }
    }
    std::erase_if(m_codexEntries, [&](const UsageEntry& e) { return e.date < cut; });
    if (!root) return std::nullopt;
    CodexUsage usage;
    usage.limits = m_codexLimits;
    for (const auto& e : m_codexEntries)
        if (!usage.lastUsed || e.date > *usage.lastUsed) usage.lastUsed = e.date;
    return usage;
}

void LogReader::takeIn(std::vector<LogJob>& jobs, bool spread) {
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();) {
            LogJob& job = jobs[i];
            const auto handler = [&job](std::string_view line) {
                auto parsed = UsageParsing::codex(line);
                if (!parsed) return;
                if (parsed->entry) job.entries.push_back(*parsed->entry);
                keepNewest(job.limits, std::move(parsed->limits));
            };
            readFile(::open(job.path.c_str(), O_RDONLY | O_CLOEXEC), codexMarker, job.state, job.stats,
                     handler);
        }
    };
    // A first pass can meet gigabytes of logs: the files are independent, so they are spread over
    // the cores; later passes read what was appended and stay on this thread.
    const std::size_t threads = spread ? std::min<std::size_t>(jobs.size(), usableCores()) : 1;
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
    for (auto& t : helpers)
        t.join();
}

LogReader::PassStats LogReader::lastPass() const {
    std::lock_guard guard(m_lock);
    return m_stats;
}

std::optional<LogReader::FileState> LogReader::state(const fs::path& file) const {
    std::lock_guard guard(m_lock);
    auto it = m_files.find(file.string());
    if (it == m_files.end()) return std::nullopt;
    return it->second;
}

} // namespace vanto
