/*
 * Sends commands in as menu actions, URLs and key presses, then reads the outcome from the model,
 * the notch, the tray item or the log. The fixture launches a fresh copy for each test, and within
 * a test the state carries over from step to step, so the order of lines matters. Many effects
 * show straight after the call; others, such as registering the hot key or saving a reminder, come
 * only once the fake queue has run.
 */
#include <QMenu>
#include <gtest/gtest.h>

#include "App/StatusItem.h"
#include "Core/Log.h"
#include "Model/Services/KeepAwake.h"
#include "Model/Services/TimerModel.h"
#include "Model/Shell/AppModel.h"
#include "Model/Shell/Prefs.h"
#include "RunningCopyRig.h"
#include "fakes/FakeScreens.h"

using namespace vanto;
using namespace vanto::test;

namespace {

// The tray menu, the hot key and the URL commands against a hub with keep-awake and the timer, and
// a notch manager on one display.
struct AppCommandsTest : ::testing::Test, RunningCopyRig {
    std::vector<std::string> log;
    Log::Sink oldSink;

    // The display must be listed and the sink set before launch(), so that the notch has a screen
    // and the log also catches what the start writes. That is why tests clear the log before
    // comparing it.
    void SetUp() override {
        screens.list = {FakeScreens::notched(1)};
        oldSink = Log::setSink([this](const std::string& l) { log.push_back(l); });
        launch();
    }
    // The sink captures this fixture, so the old one goes back first; anything logged afterwards
    // no longer reaches the vector.
    void TearDown() override {
        Log::setSink(oldSink);
        commands.reset();
    }
    NotchModel& notch() { return manager->controllers().at(1)->model(); }
    // Goes through the delegate's hook, so the wiring from delegate to commands is tested as well.
    void url(const std::string& u) { delegate.hooks.handleURL(u); }
};

} // namespace

TEST_F(AppCommandsTest, TheTrayMenuReadsAndDrivesTheHub) {
    ASSERT_TRUE(commands->statusItem().isShown()) << "shown on the turn after the start";
    EXPECT_FALSE(commands->menuState().awakeOn);

    commands->perform(StatusMenu::Action::awakeFor, 120);
    ASSERT_TRUE(model->awake->isOn());
    // Both sides use the fake clock, which stands still between the calls, so exact equality
    // holds.
    EXPECT_EQ(*model->awake->endDate() - t.queue.now(), std::chrono::minutes(120));
    EXPECT_TRUE(commands->menuState().awakeOn);
    QMenu* menu = commands->statusItem().menu();
    EXPECT_EQ(menu->actions()[2]->text(), QStringLiteral("Keep Awake: On"))
        << "rebuilt as keep-awake turned on";
    // Zero minutes means no end date, not an end right now: keep-awake stays on until awakeOff.
    commands->perform(StatusMenu::Action::awakeFor, 0);
    EXPECT_EQ(model->awake->endDate(), std::nullopt) << "until turned off";
    commands->perform(StatusMenu::Action::awakeOff, 0);
    EXPECT_FALSE(model->awake->isOn());

    commands->perform(StatusMenu::Action::openShelf, 0);
    EXPECT_TRUE(notch().isOpen());
    EXPECT_EQ(notch().tab(), NotchTab::shelf);
    // openNotch closes the notch only if it is already open on Home. Coming from the shelf, the
    // first call changes the tab and the second one closes.
    commands->perform(StatusMenu::Action::openNotch, 0); // another tab: reopens on Home
    EXPECT_EQ(notch().tab(), NotchTab::home);
    commands->perform(StatusMenu::Action::openNotch, 0);
    EXPECT_FALSE(notch().isOpen()) << "Open Tessaryl toggles";

    commands->perform(StatusMenu::Action::togglePause, 0);
    EXPECT_TRUE(commands->menuState().paused);
    EXPECT_TRUE(commands->statusItem().isDimmed());

    log.clear();
    commands->perform(StatusMenu::Action::openSettings, 0);
    EXPECT_EQ(log, std::vector<std::string>{
                       "Tessaryl: a menu command was ignored: this build has no settings window"});
}

TEST_F(AppCommandsTest, UrlCommandsReachTheServicesOfTheHub) {
    url("vanto://awake?minutes=30");
    ASSERT_TRUE(model->awake->isOn());
    EXPECT_EQ(*model->awake->endDate() - t.queue.now(), std::chrono::minutes(30));
    // The action wins over the minutes given beside it, so this turns keep-awake off instead of
    // starting another half hour.
    url("vanto://awake?action=off&minutes=30");
    EXPECT_FALSE(model->awake->isOn());

    url("vanto://timer?minutes=5&label=Tea");
    ASSERT_TRUE(model->timer->isRunning());
    EXPECT_EQ(model->timer->total(), 300);
    EXPECT_EQ(model->timer->label(), "Tea");
    // The timer runs at once, but live() picks it up only on a later turn of the queue.
    t.queue.runUntilIdle();
    EXPECT_EQ(model->live(), Live::timer);
    // "soon" is no number, yet the stop is still carried out.
    url("vanto://timer?minutes=soon&action=stop");
    EXPECT_FALSE(model->timer->isActive());

    url("vanto://open?tab=shelf");
    EXPECT_EQ(notch().tab(), NotchTab::shelf);
    url("vanto://close");
    EXPECT_FALSE(notch().isOpen());
    url("vanto://toggle");
    EXPECT_TRUE(notch().isOpen());
    url("vanto://close");

    url("vanto://demo?moment=volume&level=0.3");
    EXPECT_EQ(model->moment(), Moment(Moment::Volume{0.3, false}));

    log.clear();
    url("vanto://settings?page=about");
    url("vanto://task?text=Milk"); // every hub has its reminders
    // One line for two URLs: the settings page was refused, while the task was accepted silently
    // and is saved once the queue runs.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "Tessaryl: a URL command was ignored: this build has no settings window"}));
    t.queue.runUntilIdle();
    ASSERT_EQ(fakes.remindersStore.saves.size(), 1u);
    EXPECT_EQ(fakes.remindersStore.saves[0].title, "Milk");
}

TEST_F(AppCommandsTest, TheHotKeyFollowsItsSettingAndTogglesThePanel) {
    ASSERT_TRUE(keys->isRegistered());
    keys->press();
    EXPECT_TRUE(notch().isOpen());
    keys->press();
    EXPECT_FALSE(notch().isOpen());

    // A changed setting reaches the key on the next turn, so each write is followed by a run of
    // the queue.
    t.prefs->hotKeyEnabled = false;
    t.queue.runUntilIdle();
    EXPECT_FALSE(keys->isRegistered());
    t.prefs->hotKeyEnabled = true;
    t.queue.runUntilIdle();
    EXPECT_TRUE(keys->isRegistered()) << "registered again";
    keys->press();
    EXPECT_TRUE(notch().isOpen());

    // Held by another program: nothing registered, nothing said, the setting stays on.
    keys->takenElsewhere = true;
    log.clear();
    // The setting is already true; writing it again still causes a new attempt, which fails this
    // time and leaves the key unregistered.
    t.prefs->hotKeyEnabled = true;
    t.queue.runUntilIdle();
    EXPECT_FALSE(keys->isRegistered());
    EXPECT_TRUE(t.prefs->hotKeyEnabled());
    EXPECT_TRUE(log.empty());
}
