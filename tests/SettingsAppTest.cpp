/*
 * Checks the settings window inside a running copy of the program on fakes: the ways of opening
 * it, and what its controls do to the notch at once. Controls and URLs change Prefs or call hooks,
 * the queue then runs, and the notch manager's controllers show the outcome. The last test leaves
 * that rig and uses real files, to see the autostart entry and a saved setting across a restart.
 */
#include <QSlider>
#include <filesystem>
#include <gtest/gtest.h>

#include "App/SettingsWindows.h"
#include "Linux/DefaultsJsonFile.h"
#include "Model/Shell/AppModel.h"
#include "Model/Shell/Prefs.h"
#include "RunningCopyRig.h"
#include "SettingsTestEnv.h"
#include "TestEnv.h"
#include "UI/Settings/HomeSettings.h"
#include "UI/Settings/SettingsView.h"
#include "UI/Settings/SettingsWindow.h"
#include "fakes/FakeScreens.h"

using namespace vanto;
using namespace vanto::test;

namespace {

constexpr Point atNotch{756, 970};
constexpr Point away{100, 500};

// The settings window of the running program: the delegate, its commands and the notch manager on
// a laptop display and a plain second display, with the windows wired as the composition root does.
struct SettingsAppTest : ::testing::Test, RunningCopyRig {
    std::unique_ptr<SettingsWindows> windows;

    void SetUp() override {
        Fonts::install();
        screens.list = {FakeScreens::notched(1), FakeScreens::plain(2, 1512, 1920, 1080)};
        // The windows are made in launch's extra step, when the model exists and the commands are
        // installed, and before the launch goes on to the notch.
        launch(std::nullopt, [this] {
            windows = std::make_unique<SettingsWindows>(
                *t.prefs, *model, updater, nullptr,
                SettingsWindows::Panels{[this] { manager->closeAll(); },
                                        [this] { manager->toggle(NotchTab::home); }});
            windows->install(delegate.hooks, context);
        });
    }
    void TearDown() override {
        // The windows go first, then the commands, while the model, prefs and delegate they refer
        // to still stand.
        windows.reset();
        commands.reset();
    }
    // Null until the window has first been made, which page() answers with an empty name.
    SettingsView* view() { return windows->settings().window(); }
    QString page() { return view() ? view()->page()->objectName() : QString(); }
    void url(const std::string& u) {
        delegate.hooks.handleURL(u);
        t.queue.runUntilIdle();
    }
};

} // namespace

TEST_F(SettingsAppTest, EveryWayInOpensTheOneWindowOnItsPage) {
    manager->open(NotchTab::home);
    ASSERT_TRUE(manager->controllers().at(1)->model().isOpen());
    url("vanto://settings?page=home");
    ASSERT_NE(view(), nullptr);
    EXPECT_TRUE(view()->isVisible());
    EXPECT_EQ(page(), QStringLiteral("page-home"));
    EXPECT_FALSE(manager->controllers().at(1)->model().isOpen()); // the panel closed first
    SettingsView* first = view();

    // An unknown page name leaves the page as it was.
    url("vanto://settings?page=nope");
    EXPECT_EQ(page(), QStringLiteral("page-home"));
    url("vanto://settings?page=about");
    EXPECT_EQ(page(), QStringLiteral("page-about"));
    // The cards' "Widget Settings…" and the AI card's Settings button.
    context.actions.showSettings(std::string("ai"));
    EXPECT_EQ(page(), QStringLiteral("page-ai"));
    context.actions.showSettings(std::string("home")); // every other card, and the empty home row
    EXPECT_EQ(page(), QStringLiteral("page-home"));

    view()->close();
    delegate.applicationShouldHandleReopen();
    EXPECT_TRUE(view()->isVisible());
    view()->close();
    commands->perform(StatusMenu::Action::openSettings, 0);
    EXPECT_TRUE(view()->isVisible());
    view()->close();
    context.actions.showSettings(std::nullopt); // the gear menu
    EXPECT_TRUE(view()->isVisible());
    // Closing keeps the window: the reopened one is the same object, and an opening that names no
    // page stays on the last one.
    EXPECT_EQ(view(), first);
    EXPECT_EQ(page(), QStringLiteral("page-home"));
}

TEST_F(SettingsAppTest, TheNotchFollowsTheDisplayAndHoverSettingsAtOnce) {
    windows->settings().show(SettingsPage::displays);
    EXPECT_EQ(manager->controllers().size(), 2u);
    // Turning the setting off takes away the controller of the plain display; the one with a notch
    // stays.
    control<ToggleSwitch>(*view(), "showOnNonNotchDisplays")->click();
    t.queue.runUntilIdle();
    EXPECT_EQ(manager->controllers().size(), 1u);
    control<ToggleSwitch>(*view(), "showOnNonNotchDisplays")->click();
    t.queue.runUntilIdle();
    EXPECT_EQ(manager->controllers().size(), 2u);

    windows->settings().show(SettingsPage::general);
    control<QSlider>(*view(), "hoverDelay")->setValue(500);
    // Starts away from the notch so that the move onto it counts as an entry. With a 500 ms delay,
    // 0.45 s is too soon and 0.55 s is enough.
    pointer.at = away;
    pointer.moveTo(away);
    pointer.moveTo(atNotch);
    t.queue.runUntilIdle();
    t.queue.advance(Seconds(0.45));
    EXPECT_FALSE(manager->controllers().at(1)->model().isOpen());
    t.queue.advance(Seconds(0.1));
    EXPECT_TRUE(manager->controllers().at(1)->model().isOpen());
}

TEST(SettingsFiles, LaunchAtLoginWritesTheAutostartEntryAndSettingsSurviveARestart) {
    const std::string dir = makeTempDir("settings");
    // XDG_CONFIG_HOME must be set by the test run, as a std::string cannot be made from a null
    // pointer.
    const std::string autostart = std::string(std::getenv("XDG_CONFIG_HOME")) + "/autostart/vanto.desktop";
    {
        // This scope ends the window, prefs and store before the file is opened again below, as a
        // restart does.
        DefaultsJsonFile store(dir + "/defaults.json");
        SettingsTestEnv t;
        Prefs prefs(store, [] { return Prefs::ToolsOnMachine{}; });
        // The path has a space, so the entry must put it in quotes.
        LoginItemAutostart login("/opt/My Apps/vanto");
        SettingsEnvironment env{prefs, *t.app, t.updater, &login};
        SettingsWindow window(env);
        window.show();
        auto* launch = control<ToggleSwitch>(*window.window(), "launchAtLogin");
        launch->click();
        EXPECT_TRUE(std::filesystem::exists(autostart));
        EXPECT_NE(readFile(autostart).find("\"/opt/My Apps/vanto\""), std::string::npos)
            << readFile(autostart);
        launch->click();
        EXPECT_FALSE(std::filesystem::exists(autostart));
        control<ToggleSwitch>(*window.window(), "hotKeyEnabled")->click();
    }
    DefaultsJsonFile again(dir + "/defaults.json");
    Prefs read(again, [] { return Prefs::ToolsOnMachine{}; });
    EXPECT_FALSE(read.hotKeyEnabled());
}
