/*
 * Runs a real AppModel and MediaKeyTap over fake devices and a fake queue, and records the moments
 * the model shows. A test sets its preferences, calls start(), changes a fake device or presses a
 * key, then compares the recorded list. Time passes only when a test advances or drains the queue,
 * so waits cost nothing and results repeat.
 */
#include <gtest/gtest.h>
#include <vector>

#include "Model/Services/BatteryMonitor.h"
#include "Model/Services/MediaKeyTap.h"
#include "Model/Shell/AppModel.h"
#include "Model/Shell/AppModelPorts.h"
#include "Model/Shell/Moment.h"
#include "Model/Shell/Prefs.h"
#include "fakes/FakeAudioDevices.h"
#include "fakes/FakeBacklight.h"
#include "fakes/FakeDefaultsStore.h"
#include "fakes/FakeFeedbackSound.h"
#include "fakes/FakeHubPorts.h"
#include "fakes/FakeKeyTap.h"
#include "fakes/FakeMainQueue.h"
#include "fakes/FakePowerSources.h"

using namespace vanto;
using namespace vanto::test;
using T = AudioDevices::Transport;
using K = OutputDevice::Kind;

// Battery, volume, output devices, brightness and the media keys, each reaching the hub's moments.
namespace {

// Member order matters: prefs is built from store, and destruction runs in reverse, so the
// subscription goes before the list it fills, and the tap before the model whose volume and
// brightness it refers to.
class SystemServicesInAppModel : public ::testing::Test {
protected:
    SystemServicesInAppModel() : prefs(store, [] { return Prefs::ToolsOnMachine{}; }) {
        power.setBattery(FakePowerSources::battery(50, true, true));
        audio.add(1, {.name = "MacBook Speakers", .transport = T::builtIn, .volume = 0.5f});
        audio.add(2, {.name = "WH-1000XM4 Headphones", .transport = T::bluetooth});
        audio.add(3, {.name = "LG UltraFine", .transport = T::hdmi});
        audio.add(4, {.name = "Null Output", .transport = T::virtualDevice});
        audio.defaultId = 1;
        // The general fakes fill every port first; the four lines below then put in the ones these
        // tests drive.
        AppModel::Ports ports = fakes.ports();
        ports.power = &power;
        ports.audio = &audio;
        ports.backlight = &backlight;
        ports.keys = &keys;
        model = std::make_unique<AppModel>(queue, prefs, ports);
        model->hasAnyNotchVisible = true;
        tap = std::make_unique<MediaKeyTap>(keys, *model->volume, *model->brightness, sound);
        // The tap's own moments go through the model, so they land in the same recorded list as
        // those from the monitors.
        tap->show = [this](const Moment& m) { model->show(m); };
        // These callbacks look up the tap when called, not now, and are in place before start()
        // runs.
        model->keyTap.isActive = [this] { return tap->active(); };
        model->keyTap.isTrusted = [this] { return keys.available(); };
        model->keyTap.enable = [this] { tap->enable(); };
        model->keyTap.disable = [this] { tap->disable(); };
        sub = model->moment.changes([this](const std::optional<Moment>& m) {
            // An empty value means that a moment ended; skipping it keeps the counts to moments
            // shown.
            if (m) moments.push_back(*m);
        });
    }
    // Kept apart from the constructor so that a test can set preferences first. Clearing the list
    // at the end makes each test count from zero.
    void start() {
        model->start();
        queue.advance(Seconds(1.5)); // the volume monitor's quiet start
        moments.clear();
    }

    FakeMainQueue queue;
    FakeDefaultsStore store;
    Prefs prefs;
    FakePowerSources power;
    FakeAudioDevices audio;
    FakeBacklight backlight;
    FakeKeyTap keys;
    FakeFeedbackSound sound;
    FakeHubPorts fakes;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<MediaKeyTap> tap;
    std::vector<Moment> moments;
    Subscription sub;
};

} // namespace

TEST_F(SystemServicesInAppModel, BatteryEventsBecomePowerAndLowBatteryMoments) {
    prefs.batteryPercentBeside = true;
    start();
    EXPECT_EQ(model->live(), Live::charging); // plugged in and charging, with the percentage beside the notch

    power.setBattery(FakePowerSources::battery(15));
    power.fire();
    ASSERT_EQ(moments.size(), 2u); // unplugged at 15 %: the plug change, then the alert
    EXPECT_EQ(moments[0].kind(), Moment::Kind::power);
    EXPECT_EQ(moments[1], Moment(Moment::LowBattery{model->battery->state()}));
    // Lets the shown moments run out, so that live() is read with nothing left in the queue.
    queue.runUntilIdle();
    EXPECT_EQ(model->live(), Live::none);

    // With both settings off, plugging in at 9 % and unplugging at 8 % must add nothing to the two
    // moments above.
    prefs.batteryCharging = false;
    prefs.batteryLowAlert = false;
    power.setBattery(FakePowerSources::battery(9, true, true));
    power.fire();
    power.setBattery(FakePowerSources::battery(8));
    power.fire();
    EXPECT_EQ(moments.size(), 2u);
}

TEST_F(SystemServicesInAppModel, VolumeAndOutputChangesFollowTheirSettings) {
    prefs.hudMode = HUDMode::alongside;
    start();
    audio.setLevel(1, 0.75f);
    ASSERT_EQ(moments.size(), 1u);
    EXPECT_EQ(moments[0], Moment(Moment::Volume{0.75, false}));
    // Lets the volume moment end before the outputs change.
    queue.advance(Seconds(1.6));
    EXPECT_FALSE(model->moment());

    // New outputs: headphones and a display raise the output moment; built-in and other don't.
    audio.switchDefault(2);
    audio.switchDefault(1);
    audio.switchDefault(3);
    audio.switchDefault(4);
    ASSERT_EQ(moments.size(), 3u);
    EXPECT_EQ(moments[1], Moment(Moment::Output{OutputDevice{2, "WH-1000XM4 Headphones", K::headphones}}));
    EXPECT_EQ(moments[2], Moment(Moment::Output{OutputDevice{3, "LG UltraFine", K::display}}));

    prefs.hudMode = HUDMode::off;
    prefs.devicesAlert = false;
    // Device 4 is the default output by now, so this changes the level in use and only the setting
    // keeps it quiet.
    audio.setLevel(4, 0.1f);
    audio.switchDefault(2);
    EXPECT_EQ(moments.size(), 3u);
}

TEST_F(SystemServicesInAppModel, BrightnessChangesBecomeTheLevelMoment) {
    prefs.hudMode = HUDMode::alongside;
    start();
    // The level is set before the key is reported, so whoever reads it afterwards finds 0.75.
    backlight.level = 0.75f;
    keys.systemBrightnessKey();
    queue.advance(Seconds(0.3));
    ASSERT_EQ(moments.size(), 1u);
    EXPECT_EQ(moments[0], Moment(Moment::Brightness{0.75}));
}

TEST_F(SystemServicesInAppModel, ReplaceTakesTheKeysAndTheyRaiseLevelMoments) {
    prefs.hudMode = HUDMode::replace;
    start();
    // The tap is checked only once the queue has drained.
    queue.runUntilIdle();
    ASSERT_TRUE(tap->active());
    EXPECT_TRUE(keys.press(KeyTap::Key::soundUp));
    ASSERT_EQ(moments.size(), 1u);
    // One step is 1/16: 0.5 + 0.0625 = 0.5625. The brightness below, 0.4375, is the same step down
    // from 0.5.
    EXPECT_EQ(moments[0], Moment(Moment::Volume{0.5625, false}));

    audio.setLevel(1, 1.0f);
    // Drops whatever setting the level raised, so the one moment counted next comes from the key
    // press.
    moments.clear();
    keys.press(KeyTap::Key::soundUp); // at full, the tap raises the moment itself
    ASSERT_EQ(moments.size(), 1u);
    EXPECT_EQ(moments[0], Moment(Moment::Volume{1.0, false}));

    keys.press(KeyTap::Key::brightnessDown);
    EXPECT_EQ(moments.back(), Moment(Moment::Brightness{0.4375}));

    prefs.hudMode = HUDMode::alongside;
    // The change of mode is followed through the queue too; after it, press() returns false
    // because the tap no longer takes the key.
    queue.runUntilIdle();
    EXPECT_FALSE(tap->active());
    EXPECT_FALSE(keys.press(KeyTap::Key::soundUp));
}
