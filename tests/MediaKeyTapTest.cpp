/*
 * Sends fake key presses through a real MediaKeyTap, VolumeMonitor and BrightnessMonitor, with
 * fakes for the devices, the feedback sound and the main queue. A press reaches the tap, which
 * writes to the fake device; a level that really moved comes back through the monitor's onChange.
 * The tests keep two records apart: changes holds what the volume monitor reported, shown holds
 * the moments the tap raised itself. Monitors have to be started and the tap enabled before
 * presses have the expected effect, and Rig does this in its constructor.
 */
#include <gtest/gtest.h>
#include <vector>

#include "Model/Services/MediaKeyTap.h"
#include "Model/Shell/Moment.h"
#include "fakes/FakeAudioDevices.h"
#include "fakes/FakeBacklight.h"
#include "fakes/FakeFeedbackSound.h"
#include "fakes/FakeKeyTap.h"
#include "fakes/FakeMainQueue.h"

using namespace vanto;
using namespace vanto::test;
using Key = KeyTap::Key;
using Mods = KeyTap::Modifiers;

namespace {
// Declaration order matters: the monitors and the tap work on the fakes declared above them, so
// they are built after those and destroyed before them.
struct Rig {
    FakeMainQueue queue;
    FakeAudioDevices audio;
    FakeBacklight backlight;
    FakeKeyTap keys;
    FakeFeedbackSound sound;
    VolumeMonitor volume{audio, queue};
    BrightnessMonitor brightness{backlight, keys, queue};
    MediaKeyTap tap{keys, volume, brightness, sound};
    std::vector<Moment> shown;
    std::vector<std::pair<double, bool>> changes;

    // The device and its default id are in place before start(), so the monitor has something to
    // read. The queue then moves past the 1.5 s start, and the tap is enabled last. Tests count on
    // changes being empty at this point.
    explicit Rig(float level = 0.30f, bool muted = false) {
        audio.add(1, {.name = "Speakers", .volume = level, .mute = muted});
        audio.defaultId = 1;
        tap.show = [this](const Moment& m) { shown.push_back(m); };
        volume.onChange = [this](double v, bool m) { changes.emplace_back(v, m); };
        volume.start();
        brightness.start();
        queue.advance(Seconds(1.5));
        tap.enable();
    }
    // Needs a press that wrote a volume: back() on an empty vector is undefined.
    float written() const { return audio.volumeWrites.back().second; }
};
const Mods kNone{};
const Mods kOption{.option = true};
const Mods kOptionShift{.option = true, .shift = true};
} // namespace

TEST(MediaKeyTap, WhichKeysAreTaken) {
    struct Case {
        Key key;
        Mods flags;
        // Matters for the brightness keys; the last row shows mute still taken when it is false.
        bool brightnessUsable;
        bool taken;
    };
    // Option without Shift leaves the key to the system, even with Control and Command held as
    // well. Adding Shift to Option makes it a taken key again.
    const Case cases[] = {
        {Key::soundUp, kNone, true, true},
        {Key::soundUp, kOption, true, false}, // Option alone keeps the system's own behaviour
        {Key::mute, kOption, true, false},
        {Key::soundDown, kOptionShift, true, true},
        {Key::soundDown, {.shift = true}, true, true},
        {Key::soundDown, {.control = true}, true, true},
        {Key::soundDown, {.command = true}, true, true},
        {Key::soundDown, {.option = true, .control = true, .command = true}, true, false},
        {Key::brightnessUp, kNone, true, true},
        {Key::brightnessDown, kNone, false, false},
        {Key::mute, kNone, false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MediaKeyTap::takes(c.key, c.flags, c.brightnessUsable), c.taken) << int(c.key);
}

TEST(MediaKeyTap, VolumeKeysStepOnTheGrid) {
    struct Case {
        float from;
        Key key;
        Mods flags;
        float to;
    };
    // The values fit rounding to the nearest sixteenth and then moving one step: 0.30 is 4.8
    // sixteenths, so 5, then 6/16 = 0.375 up or 4/16 = 0.25 down. Option with Shift uses 64ths:
    // 19.2 becomes 19, then 20/64 = 0.3125. From 0.99 the step would pass the top and stops at
    // 1.0.
    const Case cases[] = {
        {0.30f, Key::soundUp, kNone, 0.375f},
        {0.30f, Key::soundDown, kNone, 0.25f},
        {0.30f, Key::soundUp, kOptionShift, 0.3125f},
        {0.30f, Key::soundUp, {.shift = true}, 0.375f},
        {0.30f, Key::soundDown, {.command = true}, 0.25f},
        {0.99f, Key::soundUp, kNone, 1.0f},
    };
    for (const auto& c : cases) {
        // A fresh rig per row keeps writes and changes of one case out of the next.
        Rig r(c.from);
        ASSERT_TRUE(r.keys.press(c.key, true, c.flags));
        EXPECT_FLOAT_EQ(r.written(), c.to) << c.from;
        // Between the ends the device reports the change; the tap shows nothing itself.
        ASSERT_EQ(r.changes.size(), 1u);
        EXPECT_FLOAT_EQ(float(r.changes[0].first), c.to);
        EXPECT_TRUE(r.shown.empty());
    }
}

TEST(MediaKeyTap, EndsOfTheRangeRaiseTheMomentThemselves) {
    for (auto [level, key] : {std::pair{1.0f, Key::soundUp}, std::pair{0.0f, Key::soundDown}}) {
        Rig r(level);
        r.sound.on = true;
        r.keys.press(key);
        // The write is still made at the end of the range, with the level unchanged.
        EXPECT_FLOAT_EQ(r.written(), level);
        EXPECT_TRUE(r.changes.empty()); // the level did not move, so the device says nothing
        ASSERT_EQ(r.shown.size(), 1u);
        EXPECT_EQ(r.shown[0], Moment(Moment::Volume{level, false}));
        EXPECT_EQ(r.sound.plays, 1);
    }
}

TEST(MediaKeyTap, MuteUnmuteAndKeyUps) {
    // Starts muted, so the volume key has to lift the mute as well as step the level.
    Rig r(0.5f, true);
    EXPECT_TRUE(r.keys.press(Key::soundUp, false)); // a key-up is swallowed and does nothing
    EXPECT_TRUE(r.audio.volumeWrites.empty());
    r.keys.press(Key::soundUp);
    EXPECT_FALSE(r.volume.muted); // unmuted, and the mute listener reported it
    ASSERT_FALSE(r.changes.empty());
    EXPECT_FALSE(r.changes.back().second);

    r.keys.press(Key::mute);
    EXPECT_TRUE(r.volume.muted);
    r.keys.press(Key::mute);
    EXPECT_FALSE(r.volume.muted);
    EXPECT_TRUE(r.shown.empty());
    EXPECT_EQ(r.sound.plays, 0); // the user's feedback setting is off

    // A device without mute is never muted by the key.
    Rig bare;
    bare.audio.devs[1].hasMute = false;
    // The flag changed after the monitor had started, so the default is switched again, to the
    // same id, before the key is pressed.
    bare.audio.switchDefault(1);
    bare.keys.press(Key::mute);
    EXPECT_TRUE(bare.audio.muteWrites.empty());
}

TEST(MediaKeyTap, BrightnessKeysStepTheDisplayOnlyWhenItCanBeSet) {
    {
        Rig r;
        std::vector<double> levels;
        r.brightness.onChange = [&](double v) { levels.push_back(v); };
        // 0.97 is 15.52 sixteenths, which rounds to 16; the next step is capped, so exactly one
        // report of 1.0 is expected.
        r.backlight.level = 0.97f;
        EXPECT_TRUE(r.keys.press(Key::brightnessUp));
        EXPECT_EQ(levels, (std::vector<double>{1.0}));
    }
    // Readable but not settable: the keys stay with the system.
    FakeMainQueue queue;
    // Rig cannot serve here: its constructor starts the brightness monitor before settable could
    // be turned off.
    FakeAudioDevices audio;
    FakeBacklight backlight;
    backlight.settable = false;
    FakeKeyTap keys;
    FakeFeedbackSound sound;
    VolumeMonitor volume(audio, queue);
    BrightnessMonitor brightness(backlight, keys, queue);
    MediaKeyTap tap(keys, volume, brightness, sound);
    brightness.start();
    tap.enable();
    EXPECT_TRUE(tap.active());
    EXPECT_FALSE(keys.press(Key::brightnessUp));
    // Volume keys are taken although the volume monitor was not started and no device was added;
    // the unusable display affects the brightness keys alone.
    EXPECT_TRUE(keys.press(Key::soundUp));
}

TEST(MediaKeyTap, EnableAndDisableAreIdempotent) {
    Rig r;
    EXPECT_TRUE(r.tap.active());
    r.tap.enable();
    // One install, because the rig's constructor had already enabled the tap and the second call
    // changes nothing.
    EXPECT_EQ(r.keys.installs, 1);
    r.tap.disable();
    r.tap.disable();
    EXPECT_EQ(r.keys.uninstalls, 1);
    EXPECT_FALSE(r.tap.active());
    EXPECT_FALSE(r.keys.press(Key::soundUp));

    r.keys.trusted = false; // no session that allows it: the keys stay with the system
    r.tap.enable();
    EXPECT_FALSE(r.tap.active());
    // Trust is restored first, so the refused install is the one reason left for the tap to stay
    // inactive.
    r.keys.trusted = true;
    r.keys.canInstall = false; // another program holds them
    r.tap.enable();
    EXPECT_FALSE(r.tap.active());
}
