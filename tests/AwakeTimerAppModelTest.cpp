/*
 * Runs keep-awake and the timer inside a real AppModel and checks what the user would notice:
 * moments, sounds, the live activity and the stored sleep flag. Each test prepares the store and
 * fakes, calls makeModel, and then moves a virtual queue by hand. Many effects of a changed
 * setting or service arrive through that queue, so tests run it until idle before they look.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Model/Services/KeepAwake.h"
#include "Model/Services/TimerModel.h"
#include "Model/Shell/AppModel.h"
#include "Model/Shell/AppModelPorts.h"
#include "Model/Shell/Moment.h"
#include "Model/Shell/Prefs.h"
#include "fakes/FakeCommandRunner.h"
#include "fakes/FakeConsentAlert.h"
#include "fakes/FakeDefaultsStore.h"
#include "fakes/FakeHubPorts.h"
#include "fakes/FakeMainQueue.h"
#include "fakes/FakePowerAssertions.h"
#include "fakes/FakePowerSources.h"
#include "fakes/FakeSystemSound.h"

using namespace vanto;
using namespace vanto::test;

namespace {
class AwakeTimerAppModel : public ::testing::Test {
protected:
    // Records system sleep as not switched off, the opposite of the value that makes the start run
    // a repair command. A test that wants the repair seeds the key again before makeModel.
    AwakeTimerAppModel() { store.seed("awakeDisabledSleep", false); }

    AppModel::Ports ports() {
        AppModel::Ports p = fakes.ports();
        p.sound = &sound;
        p.powerAssertions = &assertions;
        p.commands = &commands;
        p.consentAlert = &alert;
        p.power = &sources;
        return p;
    }
    void makeModel() {
        model = std::make_unique<AppModel>(queue, prefs, ports());
        model->hasAnyNotchVisible = true;
        model->closeAllPanels = [this] { log.push_back("closeAll"); };
        // Subscribed before the start, so a moment raised while starting would be recorded too. A
        // cleared moment arrives as an empty optional and is skipped. The end of keep-awake is
        // kept with its text, other kinds by number, and the subscription is held in a member so
        // that it lasts as long as the fixture.
        sub = model->moment.changes([this](const std::optional<Moment>& m) {
            if (m)
                moments.push_back(m->kind() == Moment::Kind::awakeEnded
                                      ? "awakeEnded: " + m->as<Moment::AwakeEnded>()->message
                                      : "kind " + std::to_string(int(m->kind())));
        });
        model->start();
        queue.runUntilIdle();
    }

    FakeMainQueue queue;
    FakeDefaultsStore store;
    Prefs prefs{store, [] { return Prefs::ToolsOnMachine{}; }};
    FakeSystemSound sound;
    FakePowerAssertions assertions;
    FakeCommandRunner commands;
    FakeConsentAlert alert;
    FakePowerSources sources;
    FakeHubPorts fakes;
    std::unique_ptr<AppModel> model;
    std::vector<std::string> moments, log;
    Subscription sub;
};
} // namespace

TEST_F(AwakeTimerAppModel, AFinishedTimerRaisesTimerDoneWithTheSoundUnderItsSetting) {
    makeModel();
    model->timer->start(3, "Tea");
    queue.advance(Seconds(3));
    EXPECT_EQ(moments, (std::vector<std::string>{"kind " + std::to_string(int(Moment::Kind::timerDone))}));
    EXPECT_EQ(sound.played, (std::vector<std::string>{"Glass"}));
    // The second timer still raises its moment, making two, but the count of sounds stays at one:
    // the setting silences the sound and not the notice.
    prefs.timerSound = false;
    model->timer->start(1, "");
    queue.advance(Seconds(1));
    EXPECT_EQ(moments.size(), 2u);
    EXPECT_EQ(sound.played.size(), 1u);
}

TEST_F(AwakeTimerAppModel, TheTimerWinsTheLiveActivityOverKeepAwake) {
    makeModel();
    EXPECT_EQ(model->live(), Live::none);
    model->awake->turnOn(0);
    queue.runUntilIdle();
    EXPECT_EQ(model->live(), Live::awake);
    model->timer->start(60, "");
    queue.runUntilIdle();
    EXPECT_EQ(model->live(), Live::timer);
    model->timer->pause();
    queue.runUntilIdle();
    EXPECT_EQ(model->live(), Live::timer) << "a paused timer is still active";
    model->timer->cancel();
    queue.runUntilIdle();
    EXPECT_EQ(model->live(), Live::awake);
    // Keep-awake is still on here. The setting takes away its place as live activity without
    // turning it off.
    prefs.awakeBeside = false;
    queue.runUntilIdle();
    EXPECT_EQ(model->live(), Live::none);
    EXPECT_TRUE(moments.empty()) << "turning keep-awake on raises nothing";
}

TEST_F(AwakeTimerAppModel, KeepAwakeEndingShowsItsReasonOrThePlainMessageOnce) {
    makeModel();
    // The argument is a length in minutes, so one minute ends after 60 virtual seconds. Zero, used
    // further down, means no end time.
    model->awake->turnOn(1);
    queue.advance(Seconds(60));
    EXPECT_EQ(moments, (std::vector<std::string>{"awakeEnded: Your computer can sleep again"}));
    model->awake->turnOff(); // already off: no second moment
    queue.runUntilIdle();
    EXPECT_EQ(moments.size(), 1u);

    sources.setBattery(FakePowerSources::battery(10));
    model->awake->turnOn(0);
    // With no end time set, the low battery is what stops it within this minute, and the message
    // then carries the reason in place of the plain text.
    queue.advance(Seconds(60));
    EXPECT_EQ(moments.back(), "awakeEnded: Keep Awake stopped at 10% battery.");
    EXPECT_FALSE(model->awake->lastError->has_value()) << "the reason is cleared once shown";
    EXPECT_EQ(model->live(), Live::none);
}

TEST_F(AwakeTimerAppModel, KeepAwakeSettingsApplyOnTheNextTurn) {
    makeModel();
    model->awake->turnOn(0);
    EXPECT_EQ(assertions.count(PowerAssertions::Type::preventUserIdleDisplaySleep), 1);
    prefs.awakeScreenOn = false;
    // Writing the setting changes nothing at once: the screen hold is still counted until the
    // queue has run, and drops to zero after that.
    EXPECT_EQ(assertions.count(PowerAssertions::Type::preventUserIdleDisplaySleep), 1);
    queue.runUntilIdle();
    EXPECT_EQ(assertions.count(PowerAssertions::Type::preventUserIdleDisplaySleep), 0);

    // Keep-awake is still on from above, so the lid setting takes effect without another turnOn.
    // The stored flag follows it in both directions, which is what a later start relies on to know
    // whether sleep was left off.
    prefs.awakeLidClosed = true;
    queue.runUntilIdle();
    EXPECT_TRUE(model->awake->lidClosedActive()) << "the rule is in place: sudo succeeds";
    EXPECT_EQ(store.value("awakeDisabledSleep"), nlohmann::json(true));
    prefs.awakeLidClosed = false;
    queue.runUntilIdle();
    EXPECT_FALSE(model->awake->lidClosedActive());
    EXPECT_EQ(store.value("awakeDisabledSleep"), nlohmann::json(false));
}

TEST_F(AwakeTimerAppModel, ALidClosedFailureIsShownWhenKeepAwakeEnds) {
    makeModel();
    // Status 1 makes each command fail and the alert is answered with no, so the lid-closed part
    // can't be set up. The attempt happens in turnOn, which asks once and switches the setting
    // back off.
    commands.respond = [](const FakeCommandRunner::Call&) { return std::optional<int>(1); };
    alert.answer = false;
    prefs.awakeLidClosed = true;
    queue.runUntilIdle();
    model->awake->turnOn(0);
    EXPECT_EQ(log, (std::vector<std::string>{"closeAll"})) << "the panels close before the alert";
    EXPECT_EQ(alert.asked, 1);
    EXPECT_FALSE(prefs.awakeLidClosed());
    queue.runUntilIdle();
    // Failing the lid part doesn't stop keep-awake itself. The failure text is held back until the
    // end, where it replaces the plain message.
    EXPECT_TRUE(model->awake->isOn());
    model->awake->turnOff();
    queue.runUntilIdle();
    EXPECT_EQ(moments, (std::vector<std::string>{"awakeEnded: Couldn\u2019t keep it awake with the lid "
                                                 "closed. It stays awake with the lid open."}));
}

TEST_F(AwakeTimerAppModel, StartRepairsSleepLeftSwitchedOff) {
    // Has to come before makeModel, because the repair runs during the start. It replaces the
    // false seeded by the constructor, and one "unmask" command then sets the flag back to false.
    store.seed("awakeDisabledSleep", true);
    makeModel();
    ASSERT_EQ(commands.calls.size(), 1u);
    EXPECT_EQ(commands.calls[0].args.at(2), "unmask");
    EXPECT_EQ(store.value("awakeDisabledSleep"), nlohmann::json(false));
}
