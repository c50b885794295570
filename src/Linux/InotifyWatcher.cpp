#include "Linux/InotifyWatcher.h"

#include <dirent.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace vanto {

namespace {
constexpr std::uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE |
                                        IN_MODIFY | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
}

InotifyWatcher::InotifyWatcher(std::function<void()> changed) : m_changed(std::move(changed)) {
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    m_stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_fd >= 0 && m_stopFd >= 0) m_thread = std::thread([this] { run(); });
}

InotifyWatcher::~InotifyWatcher() {
    if (m_thread.joinable()) {
        std::uint64_t one = 1;
        (void)!::write(m_stopFd, &one, sizeof one);
        m_thread.join();
    }
    if (m_fd >= 0) ::close(m_fd);
    if (m_stopFd >= 0) ::close(m_stopFd);
}

bool InotifyWatcher::addWatch(const std::string& path) {
    int wd = ::inotify_add_watch(m_fd, path.c_str(), kFolderEvents);
    if (wd < 0) return false;
    m_watches[wd] = path;
    return true;
}

bool InotifyWatcher::watch(const std::string& root) {
    if (m_fd < 0 || !m_thread.joinable()) return false;
    std::lock_guard g(m_lock);
    if (m_complete.load() && root == m_root) return true;
    return setUpLocked(root);
}

// A root that does not exist yet is waited for: the nearest folder above it that exists is watched
// for the next folder on the way, step by step, until the root itself appears.
bool InotifyWatcher::waitForRootLocked() {
    for (int attempt = 0; attempt < 64; ++attempt) {
        // `below` is the first folder on the way to the root that is missing, `above` the one before it.
        std::string below = m_root;
        std::size_t slash = below.rfind('/');
        struct stat st {};
        while (slash != std::string::npos && slash > 0 && ::stat(below.substr(0, slash).c_str(), &st) != 0) {
            below.resize(slash);
            slash = below.rfind('/');
        }
        if (slash == std::string::npos) return false;
        const std::string above = slash == 0 ? std::string("/") : below.substr(0, slash);
        if (m_waitWd >= 0) ::inotify_rm_watch(m_fd, m_waitWd);
        m_waitWd = -1;
        int wd = ::inotify_add_watch(m_fd, above.c_str(), IN_CREATE | IN_MOVED_TO | IN_ONLYDIR);
        if (wd < 0) return false;
        m_waitWd = wd;
        m_waitFor.assign(below, slash + 1, std::string::npos);
        // It may have appeared while the watch was being added.
        if (::stat(below.c_str(), &st) != 0) return false;
        if (below == m_root) return setUpLocked(m_root);
    }
    return false;
}

bool InotifyWatcher::setUpLocked(const std::string& root) {
    for (const auto& [wd, path] : m_watches)
        ::inotify_rm_watch(m_fd, wd);
    m_watches.clear();
    if (m_waitWd >= 0) ::inotify_rm_watch(m_fd, m_waitWd);
    m_waitWd = -1;
    m_root = root;
    bool ok = addWatch(root);
    if (!ok && errno == ENOENT) waitForRootLocked();
    if (ok) {
        if (DIR* dir = ::opendir(root.c_str())) {
            while (dirent* e = ::readdir(dir)) {
                if (e->d_name[0] == '.') continue;
                std::string sub = root + "/" + e->d_name;
                struct stat st {};
                if (::stat(sub.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ok = addWatch(sub) && ok;
            }
            ::closedir(dir);
        } else {
            ok = false;
        }
    }
    // Changes made while the watches were being set up are counted too.
    m_generation.fetch_add(1);
    m_complete.store(ok);
    return ok;
}

void InotifyWatcher::run() {
    alignas(inotify_event) char buf[16384];
    for (;;) {
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents) return;
        bool any = false, appeared = false;
        for (;;) {
            ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n <= 0) break;
            std::lock_guard g(m_lock);
            for (char* p = buf; p < buf + n;) {
                auto* ev = reinterpret_cast<inotify_event*>(p);
                p += sizeof(inotify_event) + ev->len;
                if (ev->mask & IN_Q_OVERFLOW) {
                    any = true;
                    m_complete.store(false);
                }
                if (ev->wd == m_waitWd && m_waitWd >= 0) {
                    // Only the next folder on the way to the root counts; the rest of that folder's
                    // life (another program's files) is none of the store's business.
                    if (ev->mask & IN_IGNORED) m_waitWd = -1;
                    bool next = (ev->mask & IN_ISDIR) && ev->len && m_waitFor == ev->name;
                    if (next) {
                        setUpLocked(m_root);
                        appeared = appeared || !m_watches.empty();
                    }
                    continue;
                }
                auto it = m_watches.find(ev->wd);
                if (it == m_watches.end()) continue; // a watch given up already
                any = true;
                bool isRoot = it->second == m_root;
                if (ev->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                    if (isRoot) m_complete.store(false);
                    if (ev->mask & IN_IGNORED) m_watches.erase(it);
                    continue;
                }
                if (isRoot && (ev->mask & IN_ISDIR) && (ev->mask & (IN_CREATE | IN_MOVED_TO)) && ev->len &&
                    ev->name[0] != '.') {
                    if (!addWatch(m_root + "/" + ev->name)) m_complete.store(false);
                }
            }
        }
        if (any || appeared) {
            m_generation.fetch_add(1);
            if (m_changed) m_changed();
        }
    }
}

} // namespace vanto
