/*
 * Runs AudioPulse and VolumeMonitor together against sound servers. In one direction pactl changes
 * a sink from outside and the test waits until the monitor has taken the change in; in the other
 * the monitor sets a level or chooses a device and pactl reads back what the server holds. The
 * server answers in real time, while the monitor's own delays pass through the fake queue, which
 * is why waitFor and advance appear side by side. The later tests point PULSE_SERVER at a missing
 * socket, at a server they can stop and start, and at one that stays silent.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Linux/AudioPulse.h"
#include "Model/Services/VolumeMonitor.h"
#include "PulseTestSupport.h"
#include "TestEnv.h"

using namespace vanto;
using namespace vanto::test;
using K = OutputDevice::Kind;

// Against the real PulseAudio of the private desktop, each test on sinks of its own.
namespace {

// Each test takes the lock before it touches the server, and keeps it until its sinks are gone.
struct PulseRig {
    // The monitor uses the backend and both use the queue, so this order lets each be destroyed
    // before what it depends on.
    FakeMainQueue queue;
    AudioPulse audio{queue};
    VolumeMonitor monitor{audio, queue};
    std::vector<std::pair<double, bool>> changes;
    std::vector<OutputDevice> switches;

    // The callbacks are in place before a test calls monitor.start(), so a report that comes too
    // early is recorded and fails the test.
    PulseRig() {
        monitor.onChange = [this](double v, bool m) { changes.emplace_back(v, m); };
        monitor.onOutputChange = [this](const OutputDevice& d) { switches.push_back(d); };
    }
    // Tests declare the rig after their sinks, so this runs while those sinks still exist and
    // moves the default off them before they are unloaded.
    ~PulseRig() { pactl("set-default-sink vanto_speakers"); }

    // Searches by the device's description, such as "Levels", not by the sink name given to pactl.
    // The result is empty while the sink has not reached the list, so tests wait for or assert an
    // entry before they read through it.
    std::optional<OutputDevice> listed(const std::string& name) {
        for (const auto& d : monitor.outputs.get())
            if (d.name == name) return d;
        return std::nullopt;
    }
    bool followed(const std::string& name) { return monitor.output->name == name; }
};

// Gives pactl's text as it is; callers look for a percentage in it.
std::string sinkVolume(const std::string& sink) {
    return pactl("get-sink-volume " + sink);
}

} // namespace

TEST(AudioPulse, ReadsAndSetsVolumeAndMute) {
    PulseLock lock;
    NullSink sink("vanto_t_levels", "device.description=Levels");
    ASSERT_TRUE(sink.loaded());
    // Level, mute and default are set before the monitor starts, so they are the state it finds
    // and not changes it has to report.
    pactl("set-sink-volume vanto_t_levels 50%");
    pactl("set-sink-mute vanto_t_levels 0");
    pactl("set-default-sink vanto_t_levels");
    PulseRig r;
    ASSERT_TRUE(r.audio.available());
    r.monitor.start();
    ASSERT_TRUE(waitFor(r.queue, [&] { return r.followed("Levels"); }));
    // Full volume is 65536 steps, so 50 % is 32768 and 25 % is 16384. Both are exact as fractions,
    // which is why levels here can be compared without a tolerance.
    EXPECT_DOUBLE_EQ(r.monitor.volume, 0.5);
    // Gets past the monitor's quiet first 1.5 s, in which it would take in the next change without
    // reporting it.
    r.queue.advance(Seconds(1.5));

    r.monitor.set(0.25);
    ASSERT_TRUE(waitFor(r.queue, [&] { return !r.changes.empty(); }));
    EXPECT_EQ(r.changes.back(), (std::pair<double, bool>{0.25, false}));
    // Reads the server as well, since the monitor's report alone would not prove that the sink was
    // changed.
    EXPECT_NE(sinkVolume(sink.name()).find("25%"), std::string::npos) << sinkVolume(sink.name());

    pactl("set-sink-mute vanto_t_levels 1"); // muting alone reports the unchanged level
    // A count of exactly 2 also shows that setting the level before produced one report, not
    // several.
    ASSERT_TRUE(waitFor(r.queue, [&] { return r.changes.size() == 2; }));
    EXPECT_EQ(r.changes.back(), (std::pair<double, bool>{0.25, true}));

    r.monitor.set(0.5); // a muted device is unmuted by a level above 0
    ASSERT_TRUE(waitFor(r.queue, [&] { return !r.monitor.muted && r.monitor.volume == 0.5; }));
    EXPECT_EQ(pactl("get-sink-mute vanto_t_levels"), "Mute: no");

    // A level above 1 is cut to 1 before it reaches the server, which would itself accept 120 %.
    r.monitor.set(1.2);
    ASSERT_TRUE(waitFor(r.queue, [&] { return r.monitor.volume == 1.0; }));
    EXPECT_NE(sinkVolume(sink.name()).find("100%"), std::string::npos);
}

// Follows one sink through three rules: changes are silent at first, a very small step is not
// reported, and a level above full reads as 1.
TEST(AudioPulse, ThresholdAndQuietStart) {
    PulseLock lock;
    NullSink sink("vanto_t_quiet", "device.description=Quiet");
    ASSERT_TRUE(sink.loaded());
    pactl("set-sink-volume vanto_t_quiet 32768"); // exactly half
    pactl("set-default-sink vanto_t_quiet");
    PulseRig r;
    r.monitor.start();
    ASSERT_TRUE(waitFor(r.queue, [&] { return r.followed("Quiet"); }));

    // Before 1.5 s the monitor follows the level but tells no one.
    pactl("set-sink-volume vanto_t_quiet 40%");
    // 40 % of 65536 is 26214.4, and the server keeps whole steps, so the level is close to 0.4 but
    // not equal to it.
    ASSERT_TRUE(waitFor(r.queue, [&] { return std::fabs(r.monitor.volume - 0.4) < 1e-4; }));
    EXPECT_TRUE(r.changes.empty());
    r.queue.advance(Seconds(1.5));

    // 32 units of 65536 is less than 0.001: taken in, not reported; the mute after it is.
    pactl("set-sink-volume vanto_t_quiet 26214");
    // Settles the starting level to the exact step, so that the distance to the next one is known:
    // 26246 - 26214 = 32 steps, or about 0.0005.
    ASSERT_TRUE(waitFor(r.queue, [&] { return std::fabs(r.monitor.volume - 26214.0 / 65536) < 1e-6; }));
    pactl("set-sink-volume vanto_t_quiet 26246");
    pactl("set-sink-mute vanto_t_quiet 1");
    ASSERT_TRUE(waitFor(r.queue, [&] { return !r.changes.empty(); }));
    // Gives a late second report the time to arrive before the count is checked.
    settle(r.queue);
    ASSERT_EQ(r.changes.size(), 1u);
    // The report caused by the mute carries the newer level, which proves that the small step was
    // taken in although it was not reported.
    EXPECT_NEAR(r.changes[0].first, 26246.0 / 65536, 1e-6);
    EXPECT_TRUE(r.changes[0].second);

    // Above full (the server allows 150 %) reads as full, and "full" does not turn it down.
    pactl("set-sink-volume vanto_t_quiet 150%");
    ASSERT_TRUE(waitFor(r.queue, [&] { return r.monitor.volume == 1.0; }));
    // The monitor already reads 1, so asking for 1 must leave the server's 150 % alone. The
    // settling before the check leaves time for an unwanted write to show up.
    r.monitor.set(1.0);
    settle(r.queue);
    EXPECT_NE(sinkVolume(sink.name()).find("150%"), std::string::npos) << sinkVolume(sink.name());
}

// The sinks differ in the properties from which the kind is worked out, and the descriptions serve
// to find them in the list. The second half moves the default from both sides, through the monitor
// and through the server.
TEST(AudioPulse, OutputsAndSwitchingTheDefault) {
    PulseLock lock;
    NullSink headphones("vanto_t_headphones",
                        "device.description=\"WH-1000XM4 Headphones\" device.bus=bluetooth");
    NullSink display("vanto_t_display",
                     "device.description=\"LG UltraFine\" device.profile.name=hdmi-stereo");
    NullSink builtIn("vanto_t_builtin",
                     "device.description=\"Built-in Speakers\" device.form_factor=internal");
    NullSink headset("vanto_t_usbheadset",
                     "device.description=\"USB Audio Device\" device.bus=usb device.form_factor=headset");
    ASSERT_TRUE(headphones.loaded() && display.loaded() && builtIn.loaded() && headset.loaded());
    // Starts on a sink that is none of the test's own, so that both moves below are real changes
    // of device.
    pactl("set-default-sink vanto_speakers");
    PulseRig r;
    r.monitor.start();
    // The followed device and the full list are separate facts, so the test waits for both before
    // it looks up entries.
    ASSERT_TRUE(waitFor(r.queue, [&] { return r.followed("Speakers") && r.listed("LG UltraFine"); }));
    r.queue.advance(Seconds(1.5));
    EXPECT_EQ(r.listed("WH-1000XM4 Headphones")->kind, K::headphones);
    EXPECT_EQ(r.listed("LG UltraFine")->kind, K::display);
    EXPECT_EQ(r.listed("Built-in Speakers")->kind, K::builtIn);
    EXPECT_EQ(r.listed("Speakers")->kind, K::other);
    ASSERT_TRUE(r.listed("USB Audio Device"));
    // The headset form factor decides here; the usb bus alone does not name a kind of use.
    EXPECT_EQ(r.listed("USB Audio Device")->kind, K::headphones);
    // It was loaded third, so its place at the front comes from sorting and not from the server's
    // order.
    EXPECT_EQ(r.monitor.outputs->front().name, "Built-in Speakers"); // built-in first

    // Chosen from the menu: the server's default moves and the monitor follows with one switch.
    r.monitor.choose(r.listed("WH-1000XM4 Headphones")->id);
    ASSERT_TRUE(waitFor(r.queue, [&] { return r.switches.size() == 1; }));
    EXPECT_EQ(r.switches[0].kind, K::headphones);
    EXPECT_EQ(pactl("get-default-sink"), "vanto_t_headphones");

    pactl("set-default-sink vanto_t_display");
    ASSERT_TRUE(waitFor(r.queue, [&] { return r.switches.size() == 2; }));
    // The report carries the whole device, equal to its entry in the list, and not just a name or
    // id.
    EXPECT_EQ(r.switches[1], *r.listed("LG UltraFine"));
    pactl("set-default-sink vanto_t_display"); // the same again: nothing
    // Nothing is expected to happen, so there is no condition to wait for; the test lets things
    // settle and then counts.
    settle(r.queue);
    EXPECT_EQ(r.switches.size(), 2u);
    EXPECT_TRUE(r.changes.empty()); // switching takes the new level in silently

    // A sink that goes away leaves the list.
    const auto count = r.monitor.outputs->size();
    {
        // The sink lives as long as this block. Its destructor unloads it, and the wait after the
        // block sees it leave.
        NullSink extra("vanto_t_extra", "device.description=Extra");
        ASSERT_TRUE(waitFor(r.queue, [&] { return r.monitor.outputs->size() == count + 1; }));
    }
    ASSERT_TRUE(waitFor(r.queue, [&] { return r.monitor.outputs->size() == count; }));
}

// Works on plain property values through static functions, so it needs neither the lock nor a
// server.
TEST(AudioPulse, TransportFromSinkProperties) {
    using T = AudioDevices::Transport;
    struct Case {
        // Rows name just the properties that matter; the rest keep their defaults, as they would
        // for a sink that does not state them.
        AudioPulse::SinkProps p;
        T t;
    };
    // Order counts where several rules fit. HDMI outputs sit on the pci bus as well, so a profile
    // or port naming hdmi has to win over the bus: pci with "hdmi-output-1" is hdmi, while pci
    // with "analog-output-speaker" is built in. A sink with nothing but a name stays unknown.
    const Case cases[] = {
        {{.name = "raop_sink.living-room"}, T::airplay},
        {{.name = "bluez_output.00_11", .api = "bluez5"}, T::bluetooth},
        {{.name = "alsa_output.pci-0000_00_1f.3.hdmi-stereo", .bus = "pci", .profile = "hdmi-stereo"},
         T::hdmi},
        {{.name = "x", .bus = "pci", .activePort = "hdmi-output-1"}, T::hdmi},
        {{.name = "alsa_output.pci-0000_00_1f.3.analog-stereo",
          .bus = "pci",
          .activePort = "analog-output-speaker"},
         T::builtIn},
        {{.name = "x", .formFactor = "internal"}, T::builtIn},
        {{.name = "alsa_output.usb-Focusrite", .bus = "usb"}, T::usb},
        {{.name = "vanto_speakers", .deviceClass = "abstract"}, T::virtualDevice},
        {{.name = "x"}, T::unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AudioPulse::transportOf(c.p), c.t) << c.p.name;

    struct Worn {
        AudioPulse::SinkProps p;
        bool headphones;
    };
    // Whether a device is worn does not follow from how it is connected: a bluetooth speaker is
    // not headphones, while a usb headset is.
    const Worn worn[] = {
        {{.name = "usb", .bus = "usb", .formFactor = "headphone"}, true},
        {{.name = "headset", .bus = "usb", .formFactor = "headset"}, true},
        {{.name = "card", .bus = "pci", .activePort = "analog-output-headphones", .activePortType = 3}, true},
        {{.name = "speaker", .bus = "bluetooth", .formFactor = "speaker"}, false},
        {{.name = "card", .bus = "pci", .activePortType = 2}, false},
    };
    for (const auto& w : worn)
        EXPECT_EQ(AudioPulse::headphonesOf(w.p), w.headphones) << w.p.name;
}

// Takes no lock, because the address leads to no server and the shared one is not touched.
TEST(AudioPulse, NoServerIsUnavailableAndReadsFail) {
    const char* saved = std::getenv("PULSE_SERVER");
    // Copied at once, since the setenv below may invalidate the pointer that getenv returned.
    const std::string keep = saved ? saved : "";
    ::setenv("PULSE_SERVER", "unix:/nonexistent/pulse-native", 1);
    {
        // The block destroys the backend and the monitor while the variable still names the
        // missing socket, so neither can reach the real server on its way out.
        FakeMainQueue queue;
        AudioPulse audio(queue);
        EXPECT_FALSE(audio.available());
        EXPECT_FALSE(audio.defaultOutputDevice());
        // An empty optional, meaning that the question could not be answered, which differs from
        // an answer with no devices in it.
        EXPECT_FALSE(audio.devices());
        EXPECT_FALSE(audio.setVolume(0, 0.5f));
        VolumeMonitor monitor(audio, queue);
        monitor.start();
        // Goes past the quiet first 1.5 s, so that work the monitor has put off for the start has
        // had its turn as well.
        queue.advance(Seconds(2));
        // The monitor keeps a default-constructed device when there is nothing to follow.
        EXPECT_EQ(monitor.output.get(), OutputDevice{});
        EXPECT_TRUE(monitor.outputs->empty());
    }
    if (saved) ::setenv("PULSE_SERVER", keep.c_str(), 1);
}

// A sound server of the test's own, stopped and started again: the backend finds it again by itself.
namespace {
// Runs pulseaudio as a child process with one null sink. The folder stays the same across stop()
// and start(), and with it the socket path, so a client that tries the same address again reaches
// the new process.
class OwnServer {
public:
    explicit OwnServer(std::string dir) : m_dir(std::move(dir)) { start(); }
    ~OwnServer() { stop(); }
    // Returns as soon as the child is forked, before the server listens, so callers have to wait
    // for the socket or for the backend to become available.
    void start() {
        m_pid = ::fork();
        // This part runs in the child. HOME and the runtime folder are changed here and not in the
        // test process, so the server keeps its files in its own folder and the test's environment
        // is untouched.
        if (m_pid == 0) {
            ::setenv("HOME", m_dir.c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", m_dir.c_str(), 1);
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS"); // the desktop's own server holds its bus name
            // Anonymous access spares the client the cookie, which lies in this server's private
            // folder.
            const std::string proto = "module-native-protocol-unix socket=" + socket() + " auth-anonymous=1";
            // The description "Own" is the name under which the monitor lists the sink.
            const std::string sink = "module-null-sink sink_name=own sink_properties=device.description=Own";
            ::execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                     "--disallow-exit", ("--load=" + proto).c_str(), ("--load=" + sink).c_str(),
                     "--log-target=stderr", "--log-level=error", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    // Waits for the child to end, so a following start() does not meet the old process on the same
    // socket. Calling it with no child running does nothing, which lets the destructor follow an
    // explicit stop.
    void stop() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        // A socket file left behind would make a wait for the next server succeed too early.
        std::filesystem::remove(socket());
    }
    std::string socket() const { return m_dir + "/native"; }

private:
    std::string m_dir;
    // Stays at -1 while no child runs. A failed fork gives the same value, so stop() then has
    // nothing to signal.
    pid_t m_pid = -1;
};
} // namespace

TEST(AudioPulse, FindsARestartedServerAgain) {
    OwnServer server(makeTempDir("pulse"));
    const char* saved = std::getenv("PULSE_SERVER");
    const std::string keep = saved ? saved : "";
    ::setenv("PULSE_SERVER", ("unix:" + server.socket()).c_str(), 1);
    // The constructor has only forked, so the backend must not be created before the socket can be
    // reached.
    ASSERT_TRUE(waitForSocket(server.socket()));
    {
        FakeMainQueue queue;
        AudioPulse audio(queue);
        VolumeMonitor monitor(audio, queue);
        monitor.start();
        ASSERT_TRUE(waitFor(queue, [&] { return monitor.output->name == "Own"; }));
        queue.advance(Seconds(1.5));
        // A copy of the device, to compare with after the server is gone.
        const auto before = monitor.output.get();

        server.stop(); // gone: the last state stays, nothing can be read
        ASSERT_TRUE(waitFor(queue, [&] { return !audio.available(); }));
        EXPECT_EQ(monitor.output.get(), before);
        EXPECT_FALSE(monitor.outputs->empty());

        server.start(); // back: followed again, with no switch reported for the same device
        std::vector<OutputDevice> switches;
        // Set after the first device was followed, so the list holds nothing but switches reported
        // around the reconnection.
        monitor.onOutputChange = [&](const OutputDevice& d) { switches.push_back(d); };
        ASSERT_TRUE(waitFor(
            queue, [&] { return audio.available() && !audio.devices()->empty(); }, 10));
        // Being connected again is not enough. The level has to reach the new server's sink and
        // come back through its events, which proves that the monitor follows the new sink too.
        monitor.set(0.25);
        ASSERT_TRUE(waitFor(queue, [&] { return monitor.volume == 0.25; }));
        EXPECT_EQ(monitor.output->name, "Own");
        EXPECT_TRUE(switches.empty());
    }
    if (saved) ::setenv("PULSE_SERVER", keep.c_str(), 1);
}

// A sound server that takes the connection and never answers must not hold anyone up: the
// connection begins without waiting, later questions answer "nothing yet" at once, and the monitor
// starts with no device rather than blocking.
TEST(AudioPulse, ASilentServerHoldsUpNothing) {
    const std::string folder = std::filesystem::temp_directory_path() / "vanto-silent-pulse";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/native";
    ::unlink(path.c_str());
    // The socket listens but nobody calls accept. The kernel completes a client's connect from the
    // backlog, so the client is connected and then waits for an answer that does not come. The
    // path is the same on each run, hence the unlink before: bind fails on a file that exists.
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Bounded by the size of the address field, which holds far less than an ordinary path may.
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(server, 8), 0);
    const char* before = std::getenv("PULSE_SERVER");
    const std::string saved = before ? before : "";
    ::setenv("PULSE_SERVER", ("unix:" + path).c_str(), 1);
    {
        FakeMainQueue queue;
        AudioPulse audio(queue);
        VolumeMonitor monitor(audio, queue);
        const auto start = std::chrono::steady_clock::now();
        // Called before the monitor starts, so that the monitor's first questions find a
        // connection under way and do not have to open one and wait.
        audio.beginConnecting();
        monitor.start();
        EXPECT_FALSE(audio.defaultOutputDevice());
        EXPECT_FALSE(audio.available());
        // Covers the connection, the monitor's start and both questions together, so a blocking
        // wait in one of them would exceed the limit.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
        EXPECT_EQ(monitor.output->id, 0u);
    }
    // An unset variable and an empty one are different states, so the variable is removed again if
    // it was not there before.
    if (before)
        ::setenv("PULSE_SERVER", saved.c_str(), 1);
    else
        ::unsetenv("PULSE_SERVER");
    ::close(server);
    ::unlink(path.c_str());
}
