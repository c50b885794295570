/*
 * Checks both directions of the bridge between the hub and the notch views: service and preference
 * changes must show up in the context's values, and actions run on the context must change the
 * hub. The fixture builds an AppModel on fake ports, starts it and drains the fake queue, then
 * each test attaches its own bridge. Time passes only when a test advances the queue, so timer
 * values can be compared closely without waiting.
 */
#include <gtest/gtest.h>

#include "App/NotchContextBridge.h"
#include "Model/Services/TimerModel.h"
#include "Model/Shell/AppModel.h"
#include "Model/Shell/AppModelPorts.h"
#include "Model/Shell/Prefs.h"
#include "NotchManagerOnFakes.h"
#include "UI/Notch/NotchContext.h"
#include "fakes/FakeCommandRunner.h"
#include "fakes/FakeConsentAlert.h"
#include "fakes/FakeDefaultsStore.h"
#include "fakes/FakeHubPorts.h"
#include "fakes/FakeMainQueue.h"
#include "fakes/FakePowerAssertions.h"
#include "fakes/FakePowerSources.h"
#include "fakes/FakeSystemSound.h"
#include "fakes/FakeUrlOpener.h"

using namespace vanto;
using namespace vanto::test;

// The views' context follows the hub's services and its actions reach them.
struct NotchContextBridgeTest : ::testing::Test {
    FakeMainQueue queue;
    FakeDefaultsStore store;
    Prefs prefs{store, [] { return Prefs::ToolsOnMachine{}; }};
    FakeSystemSound sound;
    FakePowerAssertions assertions;
    FakeCommandRunner commands;
    FakeConsentAlert alert;
    FakePowerSources sources;
    FakeHubPorts fakes;
    // Declared after the fakes and the preferences, so it is destroyed before them; it is built
    // with a reference to the queue and raw pointers to several fakes.
    std::unique_ptr<AppModel> app;
    NotchManagerOnFakes notch;
    NotchContext ctx;

    NotchContextBridgeTest() {
        store.seed("awakeDisabledSleep", false);
        // One battery at 42 percent, which the context must show as the fraction 0.42.
        sources.list = FakePowerSources::List{FakePowerSources::battery(42, true, true)};
        AppModel::Ports p = fakes.ports();
        p.sound = &sound;
        p.powerAssertions = &assertions;
        p.commands = &commands;
        p.consentAlert = &alert;
        p.power = &sources;
        app = std::make_unique<AppModel>(queue, prefs, p);
        app->hasAnyNotchVisible = true;
        app->start();
        // Runs the work that start() put on the queue, so a test begins with a settled hub.
        queue.runUntilIdle();
    }
};

TEST_F(NotchContextBridgeTest, ValuesFollowTheServices) {
    // The bridge is attached after the hub has started, so the battery checks below show that it
    // takes over present values and does not wait for the next change.
    NotchContextBridge bridge(ctx, *app, prefs, notch.manager);
    int changes = 0;
    QObject::connect(&ctx, &NotchContext::changed, [&] { ++changes; });
    EXPECT_TRUE(ctx.values().battery.hasBattery);
    EXPECT_DOUBLE_EQ(ctx.values().battery.level, 0.42);
    EXPECT_TRUE(ctx.values().battery.pluggedIn);

    app->timer->start(90, "Tea");
    queue.runUntilIdle();
    EXPECT_GT(changes, 0);
    EXPECT_TRUE(ctx.values().timer.isRunning);
    EXPECT_DOUBLE_EQ(ctx.values().timer.remaining, 90);
    // Of 90 seconds 30 have gone, which leaves 60 and a progress of 30 / 90, a third. The
    // tolerance covers floating-point rounding.
    queue.advance(Seconds(30));
    EXPECT_NEAR(ctx.values().timer.remaining, 60, 1e-9);
    EXPECT_NEAR(ctx.values().timer.progress, 1.0 / 3, 1e-9);

    // The queue is not run here: a preference must reach the context within the assignment itself.
    prefs.shelfEnabled = false;
    EXPECT_FALSE(ctx.values().shelfEnabled);
}

TEST_F(NotchContextBridgeTest, ActionsReachTheHub) {
    FakeUrlOpener links;
    // The opener is passed as a pointer and declared before the bridge, so it outlives it.
    NotchContextBridge bridge(ctx, *app, prefs, notch.manager, &links);
    CalendarEvent e;
    e.joinURL = "https://meet.example.com/abc";
    NotchContext::run(ctx.actions.join, e);
    EXPECT_EQ(links.opened, (std::vector<std::string>{"https://meet.example.com/abc"}));

    app->show(Moment(Moment::TimerDone{}));
    ASSERT_TRUE(app->moment().has_value());
    NotchContext::run(ctx.actions.dismissMoment);
    EXPECT_FALSE(app->moment().has_value());

    app->timer->start(300, "Pasta");
    // After the cancel nothing is running, so timerAgain can succeed only if the last timer's
    // details outlive it; the label "Pasta" must come back too.
    app->timer->cancel();
    EXPECT_FALSE(app->timer->isRunning());
    NotchContext::run(ctx.actions.timerAgain);
    EXPECT_TRUE(app->timer->isRunning());
    EXPECT_EQ(app->timer->label(), "Pasta");
    EXPECT_FALSE(ctx.actions.isPaused());
}
