#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

#include "fakes/FakeMainQueue.h"

// Helpers for tests against the PulseAudio server of the private desktop (PULSE_SERVER).
namespace vanto::test {

// Runs pactl with the arguments (a fixed command line of the test's own) and gives its output.
inline std::string pactl(const std::string& args) {
    std::string out;
    if (FILE* p = ::popen(("pactl " + args + " 2>&1").c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        ::pclose(p);
    }
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// The default sink is one for the whole server, and a key grab one for the whole X server: tests
// that move the default, play with its volume or grab the media keys take turns, across test
// processes. A test that takes both takes "media-keys" first.
class DesktopLock {
public:
    explicit DesktopLock(const std::string& name) {
        const char* root = std::getenv("VANTO_DESKTOP_ROOT");
        const std::string path = std::string(root ? root : "/tmp") + "/" + name + ".lock";
        m_fd = ::open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        if (m_fd >= 0) ::flock(m_fd, LOCK_EX);
    }
    ~DesktopLock() {
        if (m_fd >= 0) ::close(m_fd);
    }
    DesktopLock(const DesktopLock&) = delete;
    DesktopLock& operator=(const DesktopLock&) = delete;

private:
    int m_fd = -1;
};

struct PulseLock : DesktopLock {
    PulseLock() : DesktopLock("pulse-default") {}
};
struct KeysLock : DesktopLock {
    KeysLock() : DesktopLock("media-keys") {}
};

// A sink's first channel's volume in the sound server's own units (65536 is 100 %); -1 unread.
inline long sinkRawVolume(const std::string& sink) {
    const std::string v = pactl("get-sink-volume " + sink);
    const auto colon = v.find(':', v.find("front-left"));
    return colon == std::string::npos ? -1 : std::strtol(v.c_str() + colon + 1, nullptr, 10);
}

// A null sink loaded for one test and unloaded after it.
class NullSink {
public:
    // Properties as PulseAudio writes them: key=value pairs, values with spaces in double quotes.
    NullSink(const std::string& name, const std::string& properties) : m_name(name) {
        std::string escaped;
        for (char c : properties) {
            if (c == '"') escaped += '\\';
            escaped += c;
        }
        m_module = pactl("load-module module-null-sink sink_name=" + name + " \"sink_properties='" + escaped +
                         "'\"");
    }
    ~NullSink() {
        if (loaded()) pactl("unload-module " + m_module);
    }
    NullSink(const NullSink&) = delete;
    NullSink& operator=(const NullSink&) = delete;
    const std::string& name() const { return m_name; }
    // Makes it the default sink, at that volume.
    void makeDefaultAt(int percent) const {
        pactl("set-sink-volume " + m_name + " " + std::to_string(percent) + "%");
        pactl("set-default-sink " + m_name);
    }
    long rawVolume() const { return sinkRawVolume(m_name); }
    bool loaded() const {
        return !m_module.empty() && m_module.find_first_not_of("0123456789") == std::string::npos;
    }

private:
    std::string m_name;
    std::string m_module;
};

// Runs the fake main queue until the condition holds, as the server's answers come in.
inline bool waitFor(FakeMainQueue& queue, const std::function<bool()>& done, int seconds = 5) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        queue.runUntilIdle();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Waits for a server's socket to appear (at most 5 s).
inline bool waitForSocket(const std::string& path) {
    for (int i = 0; i < 500; ++i) {
        if (::access(path.c_str(), F_OK) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Lets answers that would come in arrive, for checks that something did not happen.
inline void settle(FakeMainQueue& queue) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < end) {
        queue.runUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    queue.runUntilIdle();
}

} // namespace vanto::test
