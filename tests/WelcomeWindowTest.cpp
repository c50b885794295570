/*
 * Operates the welcome window as a user would, finding its controls by object name and clicking
 * them. The effects are read from the preferences, from the calls the login item received and from
 * the steps list, which keeps the order of actions such as taking the keys and opening the notch.
 * The calendar test builds a hub of its own, and the last test renders the window at double size.
 */
#include <QPushButton>
#include <gtest/gtest.h>

#include "Model/Services/CalendarService.h"
#include "Model/Shell/AppModelPorts.h"
#include "RenderTools.h"
#include "SettingsTestEnv.h"
#include "UI/Settings/WelcomeIllustration.h"
#include "UI/Settings/WelcomeView.h"
#include "UI/Settings/WelcomeWindow.h"
#include "fakes/FakeEventStore.h"
#include "fakes/FakeHubPorts.h"

using namespace vanto;
using namespace vanto::test;

namespace {

// The environment is declared before the window, which is built from it.
struct WelcomeWindowTest : ::testing::Test {
    SettingsTestEnv t;
    WelcomeWindow welcome{*t.env};
    bool trusted = true;

    void SetUp() override {
        // Reads the member at each call, so a test can grant or withdraw the permission halfway
        // through.
        t.app->keyTap.isTrusted = [this] { return trusted; };
        t.app->keyTap.enable = [this] { t.steps.push_back("keys on"); };
        t.app->keyTap.disable = [this] { t.steps.push_back("keys off"); };
        welcome.show();
    }
    WelcomeView& view() { return *welcome.window(); }
    QPushButton* button(const char* name) { return control<QPushButton>(view(), name); }
};

} // namespace

// Closing stores the onboarded flag but must not touch the login item, whatever the window's
// choice shows.
TEST_F(WelcomeWindowTest, ClosingItAnyWayCountsAsWelcomedWithoutApplyingTheLoginChoice) {
    EXPECT_TRUE(view().isVisible());
    EXPECT_EQ(view().size(), QSize(520, 560));
    EXPECT_FALSE(t.prefs->onboarded());
    view().close();
    EXPECT_TRUE(t.prefs->onboarded());
    EXPECT_TRUE(t.login.calls.empty());
    // Shown again from About: the same window.
    WelcomeView* first = welcome.window();
    welcome.show();
    EXPECT_EQ(welcome.window(), first);
    EXPECT_TRUE(first->isVisible());
}

TEST_F(WelcomeWindowTest, DoneRegistersTheLoginItemOnlyWhereItDiffersThenCloses) {
    for (bool registered : {false, true}) {
        // Both rounds use the same window, so the recorded calls and the onboarded flag are put
        // back before each.
        t.login.calls.clear();
        t.login.registered = registered;
        t.prefs->onboarded = false;
        welcome.show();
        button("done")->click();
        // With the item not registered, Done makes one call with true; already registered, it
        // makes none.
        EXPECT_EQ(t.login.calls, registered ? std::vector<bool>{} : std::vector<bool>{true}) << registered;
        EXPECT_TRUE(t.prefs->onboarded());
        EXPECT_FALSE(view().isVisible());
    }
}

TEST_F(WelcomeWindowTest, TheLevelChoiceIsStoredAtOnceAndTryItAppliesItAndOpensTheNotch) {
    auto* levels = control<QComboBox>(view(), "hudMode");
    QWidget* note = view().findChild<QWidget*>(QStringLiteral("keyNote"));
    EXPECT_EQ(levels->currentText(), QStringLiteral("Off"));
    trusted = false;
    choose(*levels, 2);
    EXPECT_EQ(t.prefs->hudMode(), HUDMode::replace);
    // isVisibleTo asks whether the note would show with its window, so the answer doesn't depend
    // on the window being on screen.
    EXPECT_TRUE(note->isVisibleTo(&view())); // the keys can't be taken here
    trusted = true;
    choose(*levels, 1);
    EXPECT_FALSE(note->isVisibleTo(&view()));
    choose(*levels, 2);
    // Drops what the choices above may have logged, leaving only the steps of the click.
    t.steps.clear();
    button("tryIt")->click();
    // The order matters: the keys are taken before the notch opens.
    EXPECT_EQ(t.steps, (std::vector<std::string>{"keys on", "toggleHome"}));
    EXPECT_TRUE(view().isVisible());
    // Trying it out neither closes the window nor counts as having been welcomed.
    EXPECT_FALSE(t.prefs->onboarded());
    button("settings")->click();
    EXPECT_EQ(t.steps.back(), "settings");
    EXPECT_TRUE(view().isVisible());
}

TEST(WelcomeCalendar, GrantedAccessShowsShowingAndNoButton) {
    SettingsTestEnv t;
    // Every hub has its calendar service: the row follows its published access.
    FakeHubPorts fakes;
    FakeEventStore store;
    AppModel::Ports ports = fakes.ports();
    ports.calendarStore = &store;
    AppModel app(t.queue, *t.prefs, ports);
    SettingsEnvironment env = *t.env;
    // The same environment with only the hub exchanged, so the window watches the calendar service
    // of this app.
    SettingsEnvironment withCalendar{env.prefs, app, env.updater, env.loginItem};
    WelcomeWindow second(withCalendar);
    second.show();
    QWidget* showing = second.window()->findChild<QWidget*>(QStringLiteral("calendarShowing"));
    auto* ask = control<QPushButton>(*second.window(), "calendarAsk");
    EXPECT_TRUE(ask->isEnabled());
    // Set on the service after the window is shown: the row has to follow the change by itself.
    app.calendar->access = CalendarService::Access::granted;
    EXPECT_TRUE(showing->isVisibleTo(second.window()));
    EXPECT_FALSE(ask->isVisibleTo(second.window()));
}

TEST(WelcomeRender, TheWindowBeforeAndAfterTheNotchGrows) {
    SettingsTestEnv t;
    WelcomeWindow welcome(*t.env);
    welcome.show();
    saveRender(renderAt2x(*welcome.window()), "welcome-start");
    welcome.window()->illustration().grow(true);
    // No event loop runs after grow, so the growth must already be complete for the second picture
    // to show its end.
    EXPECT_DOUBLE_EQ(welcome.window()->illustration().progress(), 1.0);
    const QImage img = renderAt2x(*welcome.window());
    // Twice the window's 520 by 560.
    EXPECT_EQ(img.size(), QSize(1040, 1120));
    saveRender(img, "welcome");
}
