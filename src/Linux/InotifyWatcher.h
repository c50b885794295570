#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace vanto {

// Watches a folder and its direct subfolders with inotify on a thread of its own. Every change
// bumps a generation counter at once and calls `changed` on the watcher's thread. Subfolders that
// appear are watched as soon as they are seen, and so is a root that appears later (made by a sync
// tool, or by another store's first access), which counts as a change.
class InotifyWatcher {
public:
    explicit InotifyWatcher(std::function<void()> changed);
    ~InotifyWatcher();
    InotifyWatcher(const InotifyWatcher&) = delete;
    InotifyWatcher& operator=(const InotifyWatcher&) = delete;

    // Starts watching the root and its subfolders when not already watched (the root may appear
    // later; call again then). Returns whether everything is watched.
    bool watch(const std::string& root);
    // Whether every change since the last watch() that returned true is counted in generation():
    // false before that, when the root went away and after the kernel dropped events.
    bool complete() const { return m_complete.load(); }
    std::uint64_t generation() const { return m_generation.load(); }

private:
    void run();
    bool addWatch(const std::string& path);
    bool setUpLocked(const std::string& root);
    bool waitForRootLocked();

    std::function<void()> m_changed;
    int m_fd = -1;
    int m_stopFd = -1;
    std::thread m_thread;
    std::mutex m_lock;
    std::string m_root;
    std::map<int, std::string> m_watches; // descriptor -> path
    int m_waitWd = -1;                    // the folder above a root that does not exist yet
    std::string m_waitFor;                // the name in it that leads to the root
    std::atomic<bool> m_complete{false};
    std::atomic<std::uint64_t> m_generation{0};
};

} // namespace vanto
