#include "Linux/VdirEventStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "Core/ListenerList.h"
#include "Core/LocalCalendar.h"
#include "Core/Log.h"
#include "Core/PosixFile.h"
#include "Linux/InotifyWatcher.h"
#include "Linux/VdirItemFile.h"
#include "Linux/VdirTodoEdit.h"

namespace vanto {

namespace {

using vdir::VdirItemFile;

// Calendar files larger than this are not read: no single item comes near it.
constexpr off_t kMaxFileSize = 16 * 1024 * 1024;

std::string tooLarge(off_t limit) {
    return "it is larger than " + std::to_string(limit / (1024 * 1024)) + " MB";
}

// Several stores may read the same folder: a file that cannot be read is logged once for the
// process, not once per store. A changed file is logged again.
void logSkippedOnce(const std::string& key, const std::string& line) {
    static std::mutex lock;
    static std::set<std::string> logged;
    {
        std::lock_guard g(lock);
        if (!logged.insert(key).second) return;
    }
    Log::error(line);
}

// Changes arrive in bursts (a sync run writes many files); one notice per burst.
constexpr double kCoalesceSeconds = 0.3;

// A name that may stand for one folder or file below the root: never "..", never a path.
bool safeName(const std::string& s) {
    return !s.empty() && s[0] != '.' && s.find('/') == std::string::npos && s.find('\0') == std::string::npos;
}

bool isItemFile(const std::string& name) {
    return safeName(name) && name.size() > 4 && name.ends_with(".ics");
}

// The file's text, or why it could not be had: too large, or the error that opening or reading it gave.
struct ReadResult {
    std::optional<std::string> text;
    std::string failure;
};

ReadResult readLimited(const std::string& path, off_t limit) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {std::nullopt, std::strerror(errno)};
    std::string out;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            std::string failure = std::strerror(errno);
            ::close(fd);
            return {std::nullopt, failure};
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
        if (static_cast<off_t>(out.size()) > limit) {
            ::close(fd);
            return {std::nullopt, tooLarge(limit)};
        }
    }
    ::close(fd);
    return {std::move(out), ""};
}

std::optional<std::string> readSmallFile(const std::string& path, off_t limit) {
    return readLimited(path, limit).text;
}

std::string upperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string trimmed(std::string s) {
    auto nl = s.find_first_of("\r\n");
    if (nl != std::string::npos) s.resize(nl);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    return s.substr(i);
}

std::optional<Color> parseColor(const std::string& text) {
    std::string s = trimmed(text);
    if (s.size() != 7 && s.size() != 9) return std::nullopt;
    if (s[0] != '#') return std::nullopt;
    int v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        char* end = nullptr;
        std::string pair = s.substr(i + 1, 2);
        long x = std::strtol(pair.c_str(), &end, 16);
        if (!end || *end) return std::nullopt;
        v[i / 2] = static_cast<int>(x);
    }
    return Color::rgb(v[0], v[1], v[2], v[3] / 255.0);
}

std::vector<std::string> sortedEntries(const std::string& dir, bool folders) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (!safeName(name)) continue;
        bool isDir = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st {};
            isDir = ::stat((dir + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        if (folders ? isDir : (!isDir && isItemFile(name))) names.push_back(std::move(name));
    }
    ::closedir(d);
    std::sort(names.begin(), names.end()); // folder listings have no order of their own
    return names;
}

std::string randomUuid() {
    static std::mutex lock;
    static std::mt19937_64 rng{std::random_device{}()};
    std::lock_guard g(lock);
    std::uint64_t a = rng(), b = rng();
    a = (a & 0xffffffffffff0fffULL) | 0x4000ULL;
    b = (b & 0x3fffffffffffffffULL) | 0x8000000000000000ULL;
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string s;
    for (int i = 15; i >= 0; --i)
        s += hex[(a >> (i * 4)) & 15];
    for (int i = 15; i >= 0; --i)
        s += hex[(b >> (i * 4)) & 15];
    return s.substr(0, 8) + "-" + s.substr(8, 4) + "-" + s.substr(12, 4) + "-" + s.substr(16, 4) + "-" +
           s.substr(20);
}

// Replaces (or creates) the file in one step: a reader sees the old or the new text, never half.
// A replaced file keeps its mode; both the item and its name are on the disk when this returns.
std::optional<std::string> writeAtomically(const std::string& path, const std::string& text, bool create) {
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && create) return std::string("An item of that name already exists.");
    if (!exists && !create) return std::string("The reminder no longer exists.");
    return PosixFile::replaceFile(path, text, {.keepMode = true});
}

// Runs fn(0..n-1) on a few threads: parsing files and expanding series are independent per file,
// and a store of thousands of files must still load without a visible pause.
template <class Fn> void parallelFor(std::size_t n, Fn fn) {
    const std::size_t workers =
        std::min<std::size_t>(n / 64, std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    if (workers <= 1) {
        for (std::size_t i = 0; i < n; ++i)
            fn(i);
        return;
    }
    std::atomic<std::size_t> next{0};
    auto run = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < n;)
            fn(i);
    };
    std::vector<std::thread> threads;
    for (std::size_t k = 1; k < workers; ++k)
        threads.emplace_back(run);
    run();
    for (auto& t : threads)
        t.join();
}

struct ItemId {
    std::string collection;
    std::string file;
    std::optional<std::string> uid;
};

// "collection/file.ics", or "collection/file.ics/UID" for an item of a file that holds several.
std::optional<ItemId> parseId(const std::string& id) {
    auto first = id.find('/');
    if (first == std::string::npos) return std::nullopt;
    ItemId r;
    r.collection = id.substr(0, first);
    std::string rest = id.substr(first + 1);
    auto second = rest.find('/');
    r.file = rest.substr(0, second);
    if (second != std::string::npos) r.uid = rest.substr(second + 1);
    if (!safeName(r.collection) || !isItemFile(r.file)) return std::nullopt;
    return r;
}

} // namespace

// The main-thread side: subscribers of the change notice and the pending coalesced notice.
struct VdirNotifier {
    MainQueue* queue = nullptr;
    ListenerList<> subscribers;
    WorkItem pending;
};

struct VdirEventStore::Impl {
    struct CachedFile {
        dev_t dev = 0;
        ino_t ino = 0;
        std::int64_t mtimeNs = 0;
        off_t size = 0;
        std::shared_ptr<VdirItemFile> file; // null: the file could not be read (and was logged once)
    };
    struct Item {
        std::string name;
        std::shared_ptr<VdirItemFile> file;
    };
    struct Collection {
        Calendar info;
        std::string path;
        std::vector<Item> items;
        bool hasEvents = false;
        bool hasTodos = false;
        // The `components` file, when there is one: which kinds of item the collection is for
        // ("VEVENT", "VTODO"), so that an empty one can still be told apart.
        std::optional<std::string> components;
        bool declares(const char* kind) const {
            return components && components->find(kind) != std::string::npos;
        }
    };

    std::string root;
    std::mutex lock;
    std::map<std::string, CachedFile> cache;
    std::optional<std::vector<Collection>> snapshot;
    std::uint64_t snapshotGeneration = 0;
    // The local time zone the cached files were read in: dates and floating times are read as
    // instants of that zone, so a change of zone reads every file again.
    std::string cacheZone;
    std::unique_ptr<InotifyWatcher> watcher;

    static std::string idOf(const Collection& c, const Item& item, const std::string& uid) {
        std::string id = c.info.id + "/" + item.name;
        if (item.file->uidCount() > 1) id += "/" + uid;
        return id;
    }

    struct Pending {
        std::string path;
        CachedFile entry;
        bool fresh = false;  // stat'ed and not in the cache: to be read
        std::string failure; // why a fresh file could not be read
    };

    // Looks the file up in the cache by its identity, size and modification time.
    Pending probe(const std::string& path) {
        Pending p{path, {}, false, {}};
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return p;
        std::int64_t mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        auto it = cache.find(path);
        if (it != cache.end() && it->second.dev == st.st_dev && it->second.ino == st.st_ino &&
            it->second.mtimeNs == mtime && it->second.size == st.st_size) {
            p.entry = it->second;
            return p;
        }
        p.entry = CachedFile{st.st_dev, st.st_ino, mtime, st.st_size, nullptr};
        p.fresh = true;
        return p;
    }

    static void parse(Pending& p) {
        if (p.entry.size > kMaxFileSize) {
            p.failure = tooLarge(kMaxFileSize);
            return;
        }
        auto read = readLimited(p.path, kMaxFileSize);
        if (!read.text) {
            p.failure = read.failure;
            return;
        }
        p.entry.file = VdirItemFile::parse(*read.text);
        if (!p.entry.file) p.failure = "it holds no event or to-do that can be read";
    }

    static void logSkipped(const Pending& p) {
        const CachedFile& e = p.entry;
        const std::string key = p.path + "\n" + std::to_string(e.dev) + ":" + std::to_string(e.ino) + ":" +
                                std::to_string(e.mtimeNs) + ":" + std::to_string(e.size);
        logSkippedOnce(key, "skipping a calendar file (" + p.failure + "): " + p.path);
    }

    // The collections as they are on disk now; rescanned only when the watcher saw a change.
    std::vector<Collection>& current() {
        if (std::string zone = LocalCalendar::zoneIdentity(); zone != cacheZone) {
            cache.clear();
            snapshot.reset();
            cacheZone = std::move(zone);
        }
        bool watched = watcher && watcher->watch(root);
        std::uint64_t generation = watcher ? watcher->generation() : 0;
        if (snapshot && watched && watcher->complete() && generation == snapshotGeneration) return *snapshot;
        std::vector<Collection> out;
        std::vector<std::vector<Pending>> files;
        for (const auto& name : sortedEntries(root, true)) {
            Collection c;
            c.path = root + "/" + name;
            c.info.id = name;
            auto title = readSmallFile(c.path + "/displayname", 4096);
            c.info.title = title && !trimmed(*title).empty() ? trimmed(*title) : name;
            if (auto color = readSmallFile(c.path + "/color", 4096)) c.info.color = parseColor(*color);
            if (auto kinds = readSmallFile(c.path + "/components", 4096)) c.components = upperAscii(*kinds);
            std::vector<Pending> pending;
            const auto names = sortedEntries(c.path, false);
            pending.reserve(names.size());
            for (const auto& file : names)
                pending.push_back(probe(c.path + "/" + file));
            files.push_back(std::move(pending));
            out.push_back(std::move(c));
        }
        std::vector<Pending*> toRead;
        for (auto& list : files)
            for (auto& p : list)
                if (p.fresh) toRead.push_back(&p);
        parallelFor(toRead.size(), [&](std::size_t i) { parse(*toRead[i]); });
        // The cache is made again from this pass, which hands over its paths: files gone from the
        // disk drop out of it without a copy of every path.
        std::map<std::string, CachedFile> kept;
        for (std::size_t k = 0; k < out.size(); ++k) {
            Collection& c = out[k];
            c.items.reserve(files[k].size());
            for (auto& p : files[k]) {
                if (p.fresh && !p.entry.file) logSkipped(p);
                if (p.entry.file) {
                    c.hasEvents = c.hasEvents || p.entry.file->hasEvents();
                    c.hasTodos = c.hasTodos || p.entry.file->hasTodos();
                    c.items.push_back({p.path.substr(c.path.size() + 1), p.entry.file});
                }
                kept.emplace_hint(kept.end(), std::move(p.path), std::move(p.entry));
            }
        }
        cache = std::move(kept);
        snapshot = std::move(out);
        snapshotGeneration = generation;
        return *snapshot;
    }

    void invalidate() { snapshot.reset(); }

    // A collection holds events when its items or its `components` file say so, or when it is empty
    // and says nothing; it is a reminder list only when its items or that file say it holds to-dos,
    // so an empty calendar of a sync tool never becomes the list new tasks go to.
    static bool holds(const Collection& c, Entity entity) {
        if (entity == Entity::event)
            return c.hasEvents || c.declares("VEVENT") || (c.items.empty() && !c.components);
        return c.hasTodos || c.declares("VTODO");
    }

    std::vector<Reminder> incomplete(const std::vector<std::string>& listIds) {
        std::lock_guard g(lock);
        std::vector<Reminder> out;
        for (const auto& c : current()) {
            if (!holds(c, Entity::reminder) ||
                std::find(listIds.begin(), listIds.end(), c.info.id) == listIds.end())
                continue;
            for (const auto& item : c.items) {
                if (!item.file->hasTodos()) continue;
                for (auto& [uid, r] : item.file->incompleteTodos()) {
                    r.id = idOf(c, item, uid);
                    r.list = c.info;
                    out.push_back(std::move(r));
                }
            }
        }
        return out;
    }
};

std::string VdirEventStore::defaultRoot() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (data && *data == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : "") + "/.local/share";
    }
    return base + "/Vanto/Calendars";
}

VdirEventStore::VdirEventStore(MainQueue& queue, std::string root)
    : m_queue(queue), m_impl(std::make_shared<Impl>()) {
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    m_impl->root = std::move(root);
    auto notifier = std::make_shared<VdirNotifier>();
    notifier->queue = &queue;
    m_notifier = notifier;
    std::weak_ptr<VdirNotifier> weak = notifier;
    MainQueue* q = &queue;
    m_impl->watcher = std::make_unique<InotifyWatcher>([q, weak] {
        q->post([q, weak] {
            auto n = weak.lock();
            if (!n || n->pending.isPending()) return;
            n->pending = q->after(Seconds(kCoalesceSeconds), [weak] {
                auto n = weak.lock();
                if (!n) return;
                n->subscribers.notify();
            });
        });
    });
}

VdirEventStore::~VdirEventStore() {
    if (m_notifier) m_notifier->pending.cancel();
}

EventStore::AuthorizationStatus VdirEventStore::authorizationStatus(Entity) {
    struct stat st {};
    if (::stat(m_impl->root.c_str(), &st) != 0)
        return errno == ENOENT ? AuthorizationStatus::notDetermined : AuthorizationStatus::denied;
    if (!S_ISDIR(st.st_mode) || ::access(m_impl->root.c_str(), R_OK | X_OK) != 0)
        return AuthorizationStatus::denied;
    return AuthorizationStatus::fullAccess;
}

void VdirEventStore::requestFullAccess(Entity entity, std::function<void(bool, std::string)> done) {
    if (authorizationStatus(entity) == AuthorizationStatus::notDetermined) {
        // The first request sets the store up: the folder (private to the user) and one list.
        const std::string& root = m_impl->root;
        std::string error;
        for (std::size_t i = 1; i < root.size(); ++i)
            if (root[i] == '/') ::mkdir(root.substr(0, i).c_str(), 0700);
        if (::mkdir(root.c_str(), 0700) != 0 && errno != EEXIST) error = std::strerror(errno);
        // The list is made under a hidden name and moved into place whole, so no reader ever sees it
        // without its title or without the note that it holds both events and to-dos.
        const std::string personal = root + "/personal",
                          making = root + "/.personal." + randomUuid().substr(0, 8);
        if (error.empty() && ::mkdir(making.c_str(), 0700) == 0) {
            writeAtomically(making + "/components", "VEVENT\nVTODO\n", true);
            writeAtomically(making + "/displayname", "Personal\n", true);
            if (::rename(making.c_str(), personal.c_str()) != 0) {
                ::unlink((making + "/components").c_str());
                ::unlink((making + "/displayname").c_str());
                ::rmdir(making.c_str());
            }
        }
        std::lock_guard g(m_impl->lock);
        m_impl->invalidate();
        if (!error.empty()) {
            done(false, error);
            return;
        }
    }
    done(authorizationStatus(entity) == AuthorizationStatus::fullAccess, "");
}

std::vector<EventStore::Calendar> VdirEventStore::calendars(Entity entity) {
    if (authorizationStatus(entity) != AuthorizationStatus::fullAccess) return {};
    std::lock_guard g(m_impl->lock);
    std::vector<Calendar> out;
    for (const auto& c : m_impl->current())
        if (Impl::holds(c, entity)) out.push_back(c.info);
    return out;
}

std::vector<EventStore::Event> VdirEventStore::events(TimePoint from, TimePoint to,
                                                      const std::vector<std::string>& calendarIds) {
    if (authorizationStatus(Entity::event) != AuthorizationStatus::fullAccess) return {};
    std::lock_guard g(m_impl->lock);
    std::vector<std::pair<const Impl::Collection*, const Impl::Item*>> wanted;
    for (const auto& c : m_impl->current()) {
        if (!Impl::holds(c, Entity::event) ||
            std::find(calendarIds.begin(), calendarIds.end(), c.info.id) == calendarIds.end())
            continue;
        for (const auto& item : c.items)
            if (item.file->hasEvents()) wanted.emplace_back(&c, &item);
    }
    // Each file remembers its occurrences in the window; fill those in on several threads first.
    std::vector<const VdirItemFile*> expand;
    for (const auto& [c, item] : wanted)
        if (!item->file->remembers(from, to)) expand.push_back(item->file.get());
    parallelFor(expand.size(), [&](std::size_t i) { expand[i]->occurrences(from, to); });
    std::vector<Event> out;
    for (const auto& [cp, ip] : wanted) {
        const auto& c = *cp;
        const auto& item = *ip;
        {
            for (const auto& o : item.file->occurrences(from, to)) {
                Event e;
                e.eventIdentifier = Impl::idOf(c, item, o.uid);
                e.title = o.title;
                e.start = o.start;
                e.end = o.end;
                e.allDay = o.allDay;
                e.status = o.status;
                e.calendar = c.info;
                e.location = o.location;
                e.url = o.url;
                e.notes = o.notes;
                out.push_back(std::move(e));
            }
        }
    }
    return out;
}

void VdirEventStore::fetchIncompleteReminders(
    const std::vector<std::string>& listIds, std::function<void(std::optional<std::vector<Reminder>>)> done) {
    if (authorizationStatus(Entity::reminder) != AuthorizationStatus::fullAccess) {
        m_queue.background([done] { done(std::nullopt); });
        return;
    }
    std::shared_ptr<Impl> impl = m_impl;
    m_queue.background([impl, listIds, done] { done(impl->incomplete(listIds)); });
}

std::optional<EventStore::Calendar> VdirEventStore::defaultListForNewReminders() {
    auto lists = calendars(Entity::reminder);
    if (lists.empty()) return std::nullopt;
    return lists.front();
}

namespace {

// The file of an item read afresh (edits must start from what is on disk now), with the uid the
// id names (or the file's only one).
struct Fresh {
    std::shared_ptr<VdirItemFile> file;
    std::string text;
    std::string path;
    std::string uid;
};

std::optional<Fresh> readItem(const std::string& root, const std::string& id) {
    auto parsed = parseId(id);
    if (!parsed) return std::nullopt;
    Fresh f;
    f.path = root + "/" + parsed->collection + "/" + parsed->file;
    auto text = readSmallFile(f.path, kMaxFileSize);
    if (!text) return std::nullopt;
    f.text = std::move(*text);
    f.file = VdirItemFile::parse(f.text);
    if (!f.file || f.file->uidCount() == 0) return std::nullopt;
    if (parsed->uid) {
        const auto uids = f.file->uids();
        if (std::find(uids.begin(), uids.end(), *parsed->uid) == uids.end()) return std::nullopt;
        f.uid = *parsed->uid;
    } else {
        f.uid = f.file->uids().front();
    }
    return f;
}

} // namespace

std::optional<EventStore::Reminder> VdirEventStore::reminder(const std::string& id) {
    if (authorizationStatus(Entity::reminder) != AuthorizationStatus::fullAccess) return std::nullopt;
    auto fresh = readItem(m_impl->root, id);
    if (!fresh) return std::nullopt;
    auto r = fresh->file->todo(fresh->uid);
    if (!r) return std::nullopt;
    r->id = id;
    auto parsed = parseId(id);
    std::lock_guard g(m_impl->lock);
    for (const auto& c : m_impl->current())
        if (c.info.id == parsed->collection) r->list = c.info;
    return r;
}

std::optional<std::string> VdirEventStore::save(const ReminderEdit& edit) {
    if (authorizationStatus(Entity::reminder) != AuthorizationStatus::fullAccess)
        return std::string("There is no access to the reminders.");
    std::optional<std::string> error;
    if (edit.id.empty()) {
        if (!edit.listId || !safeName(*edit.listId)) return std::string("The reminder has no list.");
        std::string dir = m_impl->root + "/" + *edit.listId;
        struct stat st {};
        if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return std::string("The reminder's list does not exist.");
        std::string uid = randomUuid();
        auto result = vdir::newTodo(uid, edit, m_queue.now());
        error = writeAtomically(dir + "/" + uid + ".ics", result.text, true);
    } else {
        auto fresh = readItem(m_impl->root, edit.id);
        if (!fresh || !fresh->file->todo(fresh->uid)) return std::string("The reminder no longer exists.");
        if (!fresh->file->clean()) return std::string("its file can't be changed");
        auto result = vdir::applyEdit(fresh->text, fresh->uid, edit, m_queue.now());
        if (!result.error.empty()) return result.error;
        error = writeAtomically(fresh->path, result.text, false);
    }
    std::lock_guard g(m_impl->lock);
    m_impl->invalidate();
    return error;
}

std::optional<std::string> VdirEventStore::remove(const std::string& id) {
    if (authorizationStatus(Entity::reminder) != AuthorizationStatus::fullAccess)
        return std::string("There is no access to the reminders.");
    auto fresh = readItem(m_impl->root, id);
    if (!fresh || !fresh->file->todo(fresh->uid)) return std::string("The reminder no longer exists.");
    std::optional<std::string> error;
    if (fresh->file->uidCount() == 1) {
        if (::unlink(fresh->path.c_str()) != 0) error = std::string(std::strerror(errno));
    } else if (!fresh->file->clean()) {
        error = std::string("its file can't be changed");
    } else {
        auto rest = vdir::withoutUid(fresh->text, fresh->uid);
        error =
            rest.error.empty() ? writeAtomically(fresh->path, rest.text, false) : std::optional(rest.error);
    }
    std::lock_guard g(m_impl->lock);
    m_impl->invalidate();
    return error;
}

Subscription VdirEventStore::onStoreChanged(std::function<void()> fn) {
    // Watched from now on, so that a store folder made later is noticed without waiting for a read.
    {
        std::lock_guard g(m_impl->lock);
        if (m_impl->watcher) m_impl->watcher->watch(m_impl->root);
    }
    return m_notifier->subscribers.add(std::move(fn));
}

} // namespace vanto
