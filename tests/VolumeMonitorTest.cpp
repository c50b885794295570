/*
 * Runs VolumeMonitor against a fake audio system and a main queue whose clock moves only when a
 * test advances it, so no sound device or real waiting is involved. A test changes the fake's
 * side, the fake calls its listeners at once, and the monitor's published values and callbacks can
 * be checked on the next line. In the other direction, set and setMute are checked through the
 * writes the fake records. Most tests first pass the monitor's quiet start, since its callbacks
 * stay silent until then.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Model/Services/VolumeMonitor.h"
#include "fakes/FakeAudioDevices.h"
#include "fakes/FakeMainQueue.h"

using namespace vanto;
using vanto::test::FakeAudioDevices;
using vanto::test::FakeMainQueue;
using T = AudioDevices::Transport;
using K = OutputDevice::Kind;

namespace {

// The queue and the audio system are declared before the monitor because members are built in that
// order and the monitor is constructed from both. The callbacks capture this, so a rig has to stay
// where it was built.
struct Rig {
    FakeMainQueue queue;
    FakeAudioDevices audio;
    VolumeMonitor monitor{audio, queue};
    std::vector<std::pair<double, bool>> changes;
    std::vector<OutputDevice> switches;

    // The two levels differ, so a reading also tells which device it came from. Both 0.5 and 0.25
    // are exact as float and as double, which allows exact comparison. The monitor isn't started
    // here, so a test can still alter a device before the first reading.
    Rig() {
        audio.add(10, {.name = "MacBook Speakers", .transport = T::builtIn, .volume = 0.5f});
        audio.add(20, {.name = "Studio Display", .transport = T::hdmi, .volume = 0.25f});
        audio.defaultId = 10;
        monitor.onChange = [this](double v, bool m) { changes.emplace_back(v, m); };
        monitor.onOutputChange = [this](const OutputDevice& d) { switches.push_back(d); };
    }
    void startReady() {
        monitor.start();
        queue.advance(Seconds(1.5));
    }
};

} // namespace

// The level goes 0.5, 0.75, then 0.25 with the switch to device 20. All of it shows in the
// published values, none of it in the callbacks.
TEST(VolumeMonitor, QuietStartFollowsTheSystemWithoutCallbacks) {
    Rig r;
    r.monitor.start();
    EXPECT_DOUBLE_EQ(r.monitor.volume, 0.5);
    EXPECT_EQ(r.monitor.output->name, "MacBook Speakers");
    r.audio.setLevel(10, 0.75f);
    r.audio.switchDefault(20);
    // Stops just short of the 1.5 s limit; the later step of 0.01 reaches it.
    r.queue.advance(Seconds(1.49));
    EXPECT_FALSE(r.monitor.ready());
    EXPECT_DOUBLE_EQ(r.monitor.volume, 0.25);
    EXPECT_EQ(r.monitor.output->id, 20u);
    EXPECT_TRUE(r.changes.empty());
    EXPECT_TRUE(r.switches.empty());
    r.queue.advance(Seconds(0.01));
    EXPECT_TRUE(r.monitor.ready());
    r.audio.setLevel(20, 0.5f);
    // One entry only: what happened during the quiet start is not reported afterwards.
    EXPECT_EQ(r.changes, (std::vector<std::pair<double, bool>>{{0.5, false}}));
}

TEST(VolumeMonitor, OutputSwitchRaisesOnceAndTakesTheNewLevelInSilently) {
    Rig r;
    r.startReady();
    EXPECT_TRUE(r.switches.empty()); // the first device found is no switch
    r.audio.switchDefault(20);
    ASSERT_EQ(r.switches.size(), 1u);
    EXPECT_EQ(r.switches[0], (OutputDevice{20, "Studio Display", K::display}));
    // The level fell from 0.5 to 0.25, far more than the change threshold, yet it came with the
    // device and so isn't reported as a volume change.
    EXPECT_DOUBLE_EQ(r.monitor.volume, 0.25);
    EXPECT_TRUE(r.changes.empty());
    r.audio.fireDefault(); // the same device again
    EXPECT_EQ(r.switches.size(), 1u);
    // Only the followed device carries the listeners.
    EXPECT_EQ(r.audio.valueListenersOn(10), 0u);
    // One listener for the volume and one for mute.
    EXPECT_EQ(r.audio.valueListenersOn(20), 2u);
    r.audio.setLevel(10, 0.9f);
    EXPECT_TRUE(r.changes.empty());
}

TEST(VolumeMonitor, ChangeThresholdAndMute) {
    Rig r;
    r.startReady();
    // 0.5009 is only 0.0009 away from 0.5.
    r.audio.setLevel(10, 0.5009f); // 0.001 or less is no change
    EXPECT_TRUE(r.changes.empty());
    r.audio.setLevel(10, 0.51f);
    r.audio.setMuted(10, true); // muting alone reports the unchanged level
    ASSERT_EQ(r.changes.size(), 2u);
    // 0.51 has no exact float value, so the widened double is compared with a tolerance.
    EXPECT_NEAR(r.changes[0].first, 0.51, 1e-6);
    EXPECT_NEAR(r.changes[1].first, 0.51, 1e-6);
    EXPECT_TRUE(r.changes[1].second);
    // A level above full reads as full; one that is not a number leaves the last reading.
    r.audio.setLevel(10, 1.5f);
    EXPECT_DOUBLE_EQ(r.monitor.volume, 1.0);
    r.audio.setLevel(10, NAN);
    EXPECT_DOUBLE_EQ(r.monitor.volume, 1.0);
    // The three are 0.51, the muting and the full level; the NAN adds none.
    EXPECT_EQ(r.changes.size(), 3u);
}

// An empty written means that no volume write is expected; unmuted tells whether a mute write is.
TEST(VolumeMonitor, SetClampsAndUnmutes) {
    struct Case {
        double value;
        bool mutedBefore;
        std::optional<float> written;
        bool unmuted;
    };
    // Out of range values are clamped: 1.2 is written as 1, -0.1 as 0. Setting to zero leaves a
    // muted device muted, while 0.5 unmutes it. NAN writes nothing at all. The rig already stands
    // at 0.5, so the 0.5 rows also show that an equal level is still written.
    const Case cases[] = {
        {1.2, false, 1.0f, false}, {-0.1, true, 0.0f, false},        {0.5, true, 0.5f, true},
        {0.5, false, 0.5f, false}, {NAN, true, std::nullopt, false},
    };
    for (const auto& c : cases) {
        Rig r;
        // Set before the start, so that the monitor's first reading already finds the device
        // muted.
        r.audio.devs[10].mute = c.mutedBefore;
        r.startReady();
        r.monitor.set(c.value);
        if (c.written) {
            ASSERT_EQ(r.audio.volumeWrites.size(), 1u) << c.value;
            EXPECT_FLOAT_EQ(r.audio.volumeWrites[0].second, *c.written);
        } else {
            EXPECT_TRUE(r.audio.volumeWrites.empty());
        }
        EXPECT_EQ(!r.audio.muteWrites.empty(), c.unmuted) << c.value;
        EXPECT_EQ(r.monitor.muted, c.mutedBefore && !c.unmuted) << c.value;
    }
    // A device whose volume can't be set, or that has none, is left alone.
    for (auto change : {+[](FakeAudioDevices::Device& d) { d.settable = false; },
                        +[](FakeAudioDevices::Device& d) { d.hasVolume = false; }}) {
        Rig r;
        // The plus signs above turn both lambdas into plain function pointers, giving the braced
        // list the single type it needs.
        change(r.audio.devs[10]);
        r.startReady();
        r.monitor.set(0.8);
        EXPECT_TRUE(r.audio.volumeWrites.empty());
    }
}

// Of the ten devices six remain: the hidden one, the one with no output streams and those whose
// name or stream count can't be read drop out.
TEST(VolumeMonitor, ListsVisibleOutputsInMenuOrder) {
    FakeMainQueue queue;
    FakeAudioDevices audio;
    audio.add(1, {.name = "zeta", .transport = T::usb});
    audio.add(2, {.name = "Hidden", .hidden = true});
    audio.add(3, {.name = "Input only", .streams = 0});
    audio.add(4, {.name = std::nullopt});
    audio.add(5, {.name = "Speakers", .transport = T::builtIn});
    audio.add(6, {.name = "External Headphones", .transport = T::builtIn});
    audio.add(7, {.name = "Alpha", .hidden = std::nullopt}); // an unreadable hidden flag counts as visible
    audio.add(8, {.name = "Zeta", .transport = T::bluetooth});
    audio.add(9, {.name = "AAA Built-in", .transport = T::builtIn});
    audio.add(11, {.name = "No streams readable", .streams = std::nullopt});
    audio.defaultId = 1;
    VolumeMonitor m(audio, queue);
    m.start();
    std::vector<std::string> names;
    for (const auto& d : m.outputs.get())
        names.push_back(d.name);
    // Built-in outputs come first in the system's order, which is why Speakers precedes AAA
    // Built-in. The others follow by name. External Headphones is connected as built-in but sorts
    // with the others because its kind is headphones.
    EXPECT_EQ(names, (std::vector<std::string>{"Speakers", "AAA Built-in", "Alpha", "External Headphones",
                                               "Zeta", "zeta"}));
    EXPECT_EQ(m.outputs->at(3).kind, K::headphones);

    // The list follows the system; an unreadable list keeps the last one.
    audio.devs.erase(1);
    // The fake keeps the devices and their listing order apart, so an unplugged device must leave
    // both.
    std::erase(audio.order, 1u);
    audio.fireList();
    EXPECT_EQ(m.outputs->size(), 5u);
    audio.listReadable = false;
    audio.fireList();
    EXPECT_EQ(m.outputs->size(), 5u);
}

TEST(VolumeMonitor, KindFromConnectionAndName) {
    struct Case {
        T transport;
        const char* name;
        K kind;
        bool headphones = false; // what the audio system says
    };
    // AirPlay and display connections settle the kind alone. Over Bluetooth the name decides, in
    // any letter case, and a specific model wins over the general word for headphones. A built-in
    // output also heeds that word, a USB one doesn't. The last rows show the system's flag
    // overriding the general kinds but not a specific model, a display or AirPlay.
    const Case cases[] = {
        {T::airplay, "Living Room AirPods", K::airplay},
        {T::bluetooth, "Tom's AirPods Max Headphones", K::airpodsMax},
        {T::bluetoothLE, "AIRPODS PRO", K::airpodsPro},
        {T::bluetooth, "AirPods", K::airpods},
        {T::bluetooth, "Galaxy BUDS2", K::headphones},
        {T::bluetooth, "Beats Solo", K::headphones},
        {T::bluetooth, "WH-1000XM4 Headphones", K::headphones},
        {T::bluetooth, "Kitchen", K::bluetoothSpeaker},
        {T::builtIn, "Kitchen", K::builtIn},
        {T::builtIn, "Headphones - Built-in Audio", K::headphones},
        {T::hdmi, "LG TV", K::display},
        {T::displayPort, "Dell U2720Q", K::display},
        {T::usb, "Scarlett 2i2 Headphones", K::other},
        {T::virtualDevice, "Null", K::other},
        {T::unknown, "AirPods", K::other},
        // Headphones by the audio system's word, whatever the connection or the name.
        {T::usb, "USB Audio Device", K::headphones, true},
        {T::unknown, "Headset", K::headphones, true},
        {T::builtIn, "Built-in Audio", K::headphones, true},
        {T::bluetooth, "WH-1000XM4", K::headphones, true},
        {T::bluetooth, "AirPods Pro", K::airpodsPro, true},
        {T::hdmi, "LG TV", K::display, true},
        {T::airplay, "Kitchen", K::airplay, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VolumeMonitor::kindFor(c.transport, c.name, c.headphones), c.kind) << c.name;

    // An unreadable connection gives other; an unreadable name gives an empty name for the output.
    FakeMainQueue queue;
    FakeAudioDevices audio;
    // The transport is filled in but marked unreadable: a result of builtIn would mean the failed
    // reading had been ignored.
    audio.add(1, {.name = std::nullopt, .transport = T::builtIn, .transportReadable = false});
    audio.defaultId = 1;
    VolumeMonitor m(audio, queue);
    m.start();
    EXPECT_EQ(m.output.get(), (OutputDevice{1, "", K::other}));
}

TEST(VolumeMonitor, FailuresKeepThePreviousState) {
    Rig r;
    r.startReady();
    r.audio.defaultId.reset(); // the default can't be read: the output stays, no listener is left
    r.audio.fireDefault();
    EXPECT_EQ(r.monitor.output->id, 10u);
    // The output still names device 10, but its volume and mute are no longer listened to.
    EXPECT_EQ(r.audio.valueListeners(), 0u);
    r.audio.defaultId = 20; // the next switch follows again, and is a switch from the last device
    r.audio.fireDefault();
    // Counts the move from 10 to 20 only; the failed reading in between raised nothing.
    EXPECT_EQ(r.switches.size(), 1u);
    EXPECT_EQ(r.audio.valueListeners(), 2u);

    // A device without volume or mute keeps the last values and gets no listener for them.
    r.audio.add(30, {.name = "Bare", .hasVolume = false, .hasMute = false});
    r.audio.switchDefault(30);
    // 0.25 is the level left over from device 20.
    EXPECT_DOUBLE_EQ(r.monitor.volume, 0.25);
    EXPECT_EQ(r.audio.valueListeners(), 0u);
    EXPECT_FALSE(r.monitor.deviceHasMute());
    r.monitor.setMute(true);
    EXPECT_TRUE(r.audio.muteWrites.empty());
}

// The monitor goes during its quiet start, while the fake and the queue live on.
TEST(VolumeMonitor, ListenersOutlivingTheMonitorDoNothing) {
    FakeMainQueue queue;
    FakeAudioDevices audio;
    audio.add(1);
    audio.defaultId = 1;
    {
        VolumeMonitor m(audio, queue);
        m.start();
    }
    audio.setLevel(1, 0.1f);
    audio.fireDefault();
    // Passes the 1.5 s at which the quiet start would have ended, so work still queued for it
    // would run now.
    queue.advance(Seconds(2));
    // Getting here is the check: a callback into the destroyed monitor would be a use of freed
    // state.
    SUCCEED();
}
