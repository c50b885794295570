/*
 * Checks when the delegate starts, forwards, quits and reacts to menus. Its hooks are replaced by
 * lambdas that append a word to steps, so a test compares a whole sequence at once, including what
 * must not happen. Settings and model are built inside the createModel hook, not by the fixture,
 * so values a test wants read at the start must be seeded before launching. Time passes only when
 * a test runs or advances the fake queue.
 */
#include <QApplication>
#include <QMenu>
#include <csignal>
#include <gtest/gtest.h>

#include "App/AppDelegate.h"
#include "App/MenuTracker.h"
#include "Core/Log.h"
#include "Model/Services/MediaController.h"
#include "Model/Shell/AppModel.h"
#include "Model/Shell/AppModelPorts.h"
#include "Model/Shell/Prefs.h"
#include "NotchManagerOnFakes.h"
#include "fakes/FakeDefaultsStore.h"
#include "fakes/FakeHubPorts.h"
#include "fakes/FakeMainQueue.h"
#include "fakes/FakeMedia.h"
#include "fakes/FakeProcessLauncher.h"
#include "fakes/FakeSingleInstance.h"

using namespace vanto;
using test::FakeDefaultsStore;
using test::FakeMainQueue;
using test::FakeSingleInstance;

namespace {

// The delegate with a model made the way the composition root makes it, and a log of every step.
class AppDelegateTest : public ::testing::Test {
protected:
    AppDelegateTest() : delegate(queue, instance, {"vanto"}) {
        // Stands in for ending the process, so that a signal leaves a line in the log and the test
        // carries on.
        delegate.exitProcess = [this](int status) { steps.push_back("exit " + std::to_string(status)); };
        auto& h = delegate.hooks;
        // The order is fixed: the model takes the preferences by reference, so they are made
        // first, and attach() needs both. A copy that never starts never gets here, so prefs and
        // model stay null in it.
        h.createModel = [this] {
            steps.push_back("model");
            prefs = std::make_unique<Prefs>(store, [] { return Prefs::ToolsOnMachine{}; });
            AppModel::Ports ports = fakes.ports();
            ports.processes = &processes;
            ports.applications = &apps;
            ports.images = &images;
            ports.players = &players;
            // With a path set, the media controller starts its adapter through the fake launcher,
            // which the quit test counts on.
            ports.adapter = MediaController::AdapterPaths{"/usr/lib/vanto/adapter"};
            model = std::make_unique<AppModel>(queue, *prefs, ports);
            model->keyTap.disable = [this] { steps.push_back("tap off"); };
            delegate.attach({.app = *model, .prefs = *prefs, .notch = notch.manager});
        };
        h.startUpdater = [this] { steps.push_back("updater"); };
        h.startNotch = [this] {
            // Starting the model leaves no step of its own, so this one records whether it had
            // already happened.
            steps.push_back(model->isStarted() ? "notch after model" : "notch before model");
        };
        h.setStatusItem = [this](bool v) {
            steps.push_back(std::string("status item ") + (v ? "on" : "off"));
        };
        h.setHotKey = [this](bool v) { steps.push_back(std::string("hot key ") + (v ? "on" : "off")); };
        h.showWelcome = [this] { steps.push_back("welcome"); };
        h.showSettings = [this] { steps.push_back("settings"); };
        h.handleURL = [this](const std::string& u) { steps.push_back("url " + u); };
        h.menuBegan = [this] { steps.push_back("menu+"); };
        h.menuEnded = [this] { steps.push_back("menu-"); };
    }

    // Members are destroyed in reverse, so the model goes before the preferences and most of the
    // fakes it was given, and the delegate before the queue and the instance it was built with.
    FakeMainQueue queue;
    test::FakeProcessLauncher processes;
    test::FakeApplications apps;
    test::FakeImageCodec images;
    test::FakePlayerScripting players;
    FakeSingleInstance instance;
    FakeDefaultsStore store;
    std::unique_ptr<Prefs> prefs;
    test::FakeHubPorts fakes;
    std::unique_ptr<AppModel> model;
    test::NotchManagerOnFakes notch;
    AppDelegate delegate;
    std::vector<std::string> steps;
};

using Steps = std::vector<std::string>;

} // namespace

TEST_F(AppDelegateTest, TheStartRunsOnceInItsOrder) {
    // No value means carry on into the event loop; a number is the status to exit with, as in the
    // test of a later copy.
    EXPECT_EQ(delegate.applicationDidFinishLaunching(), std::nullopt);
    EXPECT_TRUE(delegate.started());
    EXPECT_EQ(steps, (Steps{"model", "updater", "notch after model"}));
    queue.runUntilIdle();
    // The model's level-display mode (off) switches the key tap off on the same turn.
    EXPECT_EQ(steps,
              (Steps{"model", "updater", "notch after model", "tap off", "status item on", "hot key on"}))
        << "the status item and the hot key come on the turn after the start";
    steps.clear();
    prefs->showMenuBarIcon = false;
    prefs->hotKeyEnabled = false;
    // Writing a preference changes nothing by itself; both hooks are called on the next turn.
    EXPECT_TRUE(steps.empty());
    queue.runUntilIdle();
    EXPECT_EQ(steps, (Steps{"status item off", "hot key off"}));

    steps.clear();
    // The welcome is due 0.6 seconds after the start. Running the queue until idle did not move
    // the clock, so 0.599 is still too early and the last 0.001 brings it.
    queue.advance(Seconds(0.599));
    EXPECT_TRUE(steps.empty());
    queue.advance(Seconds(0.001));
    EXPECT_EQ(steps, Steps{"welcome"});

    steps.clear();
    delegate.startTessaryl();
    queue.advance(Seconds(5));
    EXPECT_TRUE(steps.empty()) << "a second start does nothing";
}

TEST_F(AppDelegateTest, NoWelcomeOnceOnboarded) {
    // Must be seeded before the launch, because the preferences are created during it.
    store.seed("onboarded", true);
    delegate.applicationDidFinishLaunching();
    queue.advance(Seconds(5));
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "welcome"), 0);
}

TEST_F(AppDelegateTest, ALaterCopyForwardsAndStartsNothing) {
    // Being secondary, this copy passes its request to the first and ends with status 0. Without a
    // URL among its arguments, the request is "reopen".
    instance.role = SingleInstance::Role::secondary;
    EXPECT_EQ(delegate.applicationDidFinishLaunching(), 0);
    EXPECT_EQ(instance.forwarded, std::vector<std::string>{"reopen"});
    delegate.applicationWillTerminate();
    queue.advance(Seconds(5));
    EXPECT_TRUE(steps.empty()) << "no settings, no model, no quit steps";
    EXPECT_FALSE(delegate.started());
    EXPECT_TRUE(store.writes.empty());

    instance.forwardSucceeds = false;
    AppDelegate again(queue, instance, {"vanto", "vanto://toggle"});
    std::vector<std::string> log;
    // The sink captures a local vector, so it has to be reset before the test returns.
    Log::setSink([&](const std::string& l) { log.push_back(l); });
    EXPECT_EQ(again.applicationDidFinishLaunching(), 1)
        << "a request that could not be handed on is no success";
    Log::setSink({});
    EXPECT_EQ(instance.forwarded.back(), "url vanto://toggle");
}

TEST_F(AppDelegateTest, MessagesFromLaterCopies) {
    delegate.applicationDidFinishLaunching();
    queue.runUntilIdle();
    steps.clear();
    // "reopen" shows the settings, and "url " is stripped before the rest goes to handleURL; the
    // "url " in the expected step is added by the hook. An unknown message leaves no step.
    instance.deliver("reopen");
    instance.deliver("url vanto://open");
    instance.deliver("nonsense");
    EXPECT_EQ(steps, (Steps{"settings", "url vanto://open"}));
}

TEST_F(AppDelegateTest, QuitStepsOnlyInAStartedCopyAndSignalsExitWithoutThem) {
    // Nothing has started yet, so there is no tap to switch off and no model to stop.
    delegate.applicationWillTerminate();
    EXPECT_TRUE(steps.empty());
    delegate.applicationDidFinishLaunching();
    queue.runUntilIdle();
    ASSERT_EQ(processes.streams.size(), 1u) << "the now-playing adapter runs";
    steps.clear();
    delegate.applicationWillTerminate();
    EXPECT_EQ(steps, Steps{"tap off"});
    EXPECT_TRUE(processes.last().terminated) << "and is stopped after the tap";

    // The adapter was stopped by the quit above. Starting it again gives the signals a second
    // stream to end.
    model->media->start();
    queue.runUntilIdle();
    ASSERT_EQ(processes.streams.size(), 2u);
    steps.clear();
    // Each signal is raised in the test process itself, so it must be caught, or the run would end
    // here. The event loop then gets a turn before the next one; "tap off" is missing from the
    // steps because this path skips applicationWillTerminate.
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        ::raise(sig);
        QApplication::processEvents();
    }
    EXPECT_EQ(steps, (Steps{"exit 0", "exit 0", "exit 0"}))
        << "a signal ends the process, not the quit steps";
    EXPECT_TRUE(processes.last().terminated) << "the adapter is stopped before the exit";
}

TEST_F(AppDelegateTest, EveryMenuRaisesTheDepthWhileOpen) {
    delegate.applicationDidFinishLaunching();
    // The queue is not run in this test, so the steps due on the turn after the start stay out of
    // the list.
    steps.clear();
    QMenu a, b;
    a.addAction("x");
    b.addAction("y");
    a.popup(QPoint(10, 10));
    b.popup(QPoint(40, 40));
    QApplication::processEvents();
    EXPECT_EQ(steps, (Steps{"menu+", "menu+"}));
    a.hide();
    // Hiding a menu that is already hidden must not count again, or the depth would fall below the
    // number of menus still open.
    a.hide();
    QApplication::processEvents();
    EXPECT_EQ(steps, (Steps{"menu+", "menu+", "menu-"})) << "one close per open";
    {
        // On the heap, so it can be destroyed while still showing. Its close must be counted all
        // the same, otherwise the depth would stay raised for good.
        auto* c = new QMenu;
        c->addAction("z");
        c->popup(QPoint(60, 60));
        QApplication::processEvents();
        delete c; // gone while open
    }
    b.hide();
    // Three opens and three closes. The last close is there without another turn of the event
    // loop.
    EXPECT_EQ(steps, (Steps{"menu+", "menu+", "menu-", "menu+", "menu-", "menu-"}));
}
