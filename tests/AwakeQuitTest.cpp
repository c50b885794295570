/*
 * Drives the app delegate through launch and then through a quit or a termination signal, checking
 * the order in which keep-awake is undone. The delegate builds a real AppModel on fakes through
 * the createModel hook, so launch has to come before a test touches the model. The hooks and the
 * fake command runner append to one list of steps, which lets a test compare a single sequence.
 */
#include <QApplication>
#include <csignal>
#include <gtest/gtest.h>

#include "App/AppDelegate.h"
#include "Model/Services/KeepAwake.h"
#include "Model/Shell/AppModel.h"
#include "Model/Shell/AppModelPorts.h"
#include "Model/Shell/Prefs.h"
#include "NotchManagerOnFakes.h"
#include "fakes/FakeCommandRunner.h"
#include "fakes/FakeDefaultsStore.h"
#include "fakes/FakeHubPorts.h"
#include "fakes/FakeMainQueue.h"
#include "fakes/FakePowerAssertions.h"
#include "fakes/FakeSingleInstance.h"

using namespace vanto;
using namespace vanto::test;

namespace {
// The delegate ends keep-awake at quit and on a termination signal, giving back the holds and
// switching system sleep back on.
class AwakeQuit : public ::testing::Test {
protected:
    AwakeQuit() : delegate(queue, instance, {"vanto"}) {
        // Stands in for the real exit so the test process lives on. It notes how many holds are
        // left at that moment, which shows whether they were released before the exit or after it.
        delegate.exitProcess = [this](int status) {
            steps.push_back("exit " + std::to_string(status) + " holds " +
                            std::to_string(assertions.held.size()));
        };
        delegate.hooks.createModel = [this] {
            prefs = std::make_unique<Prefs>(store, [] { return Prefs::ToolsOnMachine{}; });
            AppModel::Ports ports = fakes.ports();
            ports.powerAssertions = &assertions;
            ports.commands = &commands;
            model = std::make_unique<AppModel>(queue, *prefs, ports);
            model->keyTap.disable = [this] { steps.push_back("tap off"); };
            delegate.attach({.app = *model, .prefs = *prefs, .notch = notch.manager});
        };
        // Exit status 0 makes each command succeed. The third argument is what tells the commands
        // apart here, such as "unmask".
        commands.respond = [this](const FakeCommandRunner::Call& c) {
            steps.push_back(c.args.at(2));
            return std::optional<int>(0);
        };
        store.seed("awakeLidClosed", true);
    }

    FakeMainQueue queue;
    FakeSingleInstance instance;
    FakeDefaultsStore store;
    FakePowerAssertions assertions;
    FakeCommandRunner commands;
    std::unique_ptr<Prefs> prefs;
    FakeHubPorts fakes;
    std::unique_ptr<AppModel> model;
    NotchManagerOnFakes notch;
    AppDelegate delegate;
    std::vector<std::string> steps;
};
} // namespace

TEST_F(AwakeQuit, QuittingEndsKeepAwakeAfterTheTapAndSwitchesSleepBackOn) {
    delegate.applicationDidFinishLaunching();
    queue.runUntilIdle();
    model->awake->turnOn(0);
    ASSERT_TRUE(model->awake->lidClosedActive());
    ASSERT_EQ(assertions.held.size(), 2u);
    // Drops what launch and turning on recorded, so the comparison below holds the steps of
    // quitting alone.
    steps.clear();
    delegate.applicationWillTerminate();
    EXPECT_EQ(steps, (std::vector<std::string>{"tap off", "unmask"}));
    EXPECT_TRUE(assertions.held.empty());
    EXPECT_EQ(store.value("awakeDisabledSleep"), nlohmann::json(false));
}

TEST_F(AwakeQuit, EachTerminationSignalEndsKeepAwakeBeforeTheExit) {
    delegate.applicationDidFinishLaunching();
    queue.runUntilIdle();
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        model->awake->turnOn(0);
        steps.clear();
        ::raise(sig);
        // Gives the Qt event loop a turn before the steps are compared. The faked exit returns, so
        // the same model serves the next signal.
        QApplication::processEvents();
        EXPECT_EQ(steps, (std::vector<std::string>{"unmask", "exit 0 holds 0"})) << sig;
    }
}
