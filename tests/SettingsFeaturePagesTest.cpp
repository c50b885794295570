/*
 * Builds settings pages on fakes and checks them both ways: a click must change Prefs or a
 * service, and a change made elsewhere must show on the page. A page is made by showPage from a
 * SettingsEnvironment, its controls are found by object name, and settle() lets pending updates
 * arrive before rows are looked at again. AwakeRig and StoreEnv supply the services that need more
 * than the common environment. Several tests also save pictures, which nothing here compares.
 */
#include <QPushButton>
#include <gtest/gtest.h>

#include "Model/Services/AIUsageService.h"
#include "Model/Services/CalendarService.h"
#include "Model/Services/KeepAwake.h"
#include "Model/Services/RemindersService.h"
#include "Model/Services/ShelfModel.h"
#include "Model/Shell/AppModelPorts.h"
#include "Model/Shell/Moment.h"
#include "RenderTools.h"
#include "SettingsTestEnv.h"
#include "UI/Controls/Palette.h"
#include "UI/Settings/AISettings.h"
#include "UI/Settings/AlertSettings.h"
#include "UI/Settings/AwakeSettings.h"
#include "UI/Settings/SettingsPageViews.h"
#include "UI/Settings/ShelfSettings.h"
#include "fakes/FakeCommandRunner.h"
#include "fakes/FakeConsentAlert.h"
#include "fakes/FakeCredentialStore.h"
#include "fakes/FakeEventStore.h"
#include "fakes/FakeHttp.h"
#include "fakes/FakeHubPorts.h"
#include "fakes/FakeKeepAwakeSettings.h"
#include "fakes/FakePowerAssertions.h"
#include "fakes/UnavailablePowerSources.h"

using namespace vanto;
using namespace vanto::test;

namespace {

// The caller owns the widget, which is built on t's environment, so t must be declared first and
// outlive it.
std::unique_ptr<QWidget> page(SettingsTestEnv& t, SettingsPage p) {
    return showPage(p, *t.env);
}

// Some widget of that name is on show (a rebuilt section's old rows may linger hidden).
bool shown(QWidget& root, const char* name) {
    // isVisibleTo asks whether a widget would show if root did, so the answer does not depend on
    // root being on screen.
    for (QWidget* w : root.findChildren<QWidget*>(QString::fromLatin1(name)))
        if (w->isVisibleTo(&root)) return true;
    return false;
}

// Keep-awake on fakes, put into the hub; the lid-closed rule file is there or not, and the
// administrator's removal of it takes it away.
struct AwakeRig {
    FakePowerAssertions assertions;
    FakeCommandRunner commands;
    FakeConsentAlert alert;
    FakeKeepAwakeSettings settings;
    UnavailablePowerSources noSources;
    // Plays the rule file: the command fake writes it and the service's last port reads it.
    bool rule;
    // Replaces the hub's keep-awake service, so it must be made before the page that is to follow
    // it. The service's callbacks refer to this object.
    AwakeRig(SettingsTestEnv& t, bool ruleInstalled) : rule(ruleInstalled) {
        // The administrator step installs or removes the rule; switching sleep needs the rule.
        commands.respond = [this](const FakeCommandRunner::Call& c) -> std::optional<int> {
            // pkexec always succeeds here. Run with /bin/sh it installs the rule; with another
            // first argument, such as /bin/rm, it takes it away. Other commands give 0 while the
            // rule is there and 1 without it.
            if (c.program == "/usr/bin/pkexec") rule = c.args.at(0) == "/bin/sh";
            return c.program == "/usr/bin/pkexec" || rule ? 0 : 1;
        };
        t.app->awake = std::make_unique<KeepAwake>(KeepAwake::Ports{
            t.queue, settings, assertions, commands, alert, noSources, [] {},
            [] { return std::string("alice"); }, [this](const std::string&) { return rule; }});
    }
};

// A hub whose calendar and reminders run on an event store in memory.
struct StoreEnv {
    // A second hub beside the one in t: it shares t's queue, prefs and updater but has its own
    // stores.
    SettingsTestEnv t;
    FakeEventStore calendars;
    FakeEventStore reminders;
    FakeHubPorts fakes;
    // Declared after the stores it points to, and env after the hub, so they are destroyed in the
    // opposite order.
    std::unique_ptr<AppModel> app;
    std::unique_ptr<SettingsEnvironment> env;
    StoreEnv() {
        // Not yet asked for access, so a page starts by offering to allow it.
        calendars.status = EventStore::AuthorizationStatus::notDetermined;
        reminders.status = EventStore::AuthorizationStatus::notDetermined;
        AppModel::Ports ports = fakes.ports();
        ports.calendarStore = &calendars;
        ports.remindersStore = &reminders;
        app = std::make_unique<AppModel>(t.queue, *t.prefs, ports);
        env.reset(new SettingsEnvironment{*t.prefs, *app, t.updater, &t.login});
    }
    std::unique_ptr<QWidget> page(SettingsPage p) { return showPage(p, *env, 700); }
};

} // namespace

TEST(FeaturePages, TextsAndTheListRule) {
    EXPECT_EQ(ShelfSettings::countText(0), QStringLiteral("0 items"));
    EXPECT_EQ(ShelfSettings::countText(1), QStringLiteral("1 item"));
    EXPECT_EQ(ShelfSettings::countText(12), QStringLiteral("12 items"));
    QStringList lengths;
    // Whole hours drop the minutes, so 90 gives "1 h 30 min" and 120 gives "2 h"; 0 stands for no
    // limit.
    for (int m : {15, 30, 45, 60, 90, 120, 180, 240, 360, 480, 600, 720, 0})
        lengths << AwakeSettings::lengthText(m);
    EXPECT_EQ(lengths, (QStringList{"15 min", "30 min", "45 min", "1 h", "1 h 30 min", "2 h", "3 h", "4 h",
                                    "6 h", "8 h", "10 h", "12 h", "Until I turn it off"}));
    EXPECT_EQ(AwakeSettings::statusText(false, std::nullopt), QStringLiteral("Off"));
    EXPECT_EQ(AwakeSettings::statusText(true, std::nullopt), QStringLiteral("On, no time limit"));
    // Only the opening words are compared, as the rest depends on the time of the run.
    EXPECT_TRUE(AwakeSettings::statusText(true, std::chrono::system_clock::now())
                    .startsWith(QStringLiteral("On until ")));

    using T = AITool;
    EXPECT_EQ(AISettings::member<T>({T::claude}, T::codex, true, {T::claude, T::codex}),
              (std::vector<T>{T::claude, T::codex}));
    // The result follows the order of the last argument, not the order of clicks: adding the first
    // tool to a list that holds the second puts it in front.
    EXPECT_EQ(AISettings::member<T>({T::codex}, T::claude, true, {T::claude, T::codex}),
              (std::vector<T>{T::claude, T::codex}));
    // Taking the last one out leaves an empty list, which is allowed.
    EXPECT_EQ(AISettings::member<T>({T::claude}, T::claude, false, {T::claude, T::codex}), std::vector<T>{});

    // The home folder is shortened to ~ only as a whole path part: /home/ann2 begins with the text
    // /home/ann but is another folder and stays as it is. The plan name is put in even capitals,
    // "MAX pro" becoming "Max Pro", and a failed check adds nothing after the folder.
    struct Status {
        ClaudeLimitsState state;
        std::string folder;
        const char* text;
    } cases[] = {
        {ClaudeLimitsState::ok({}, std::string("MAX pro")), "/home/ann/.claude",
         "~/.claude \u00b7 Max Pro plan"},
        {ClaudeLimitsState::ok({}, std::nullopt), "/home/ann", "~"},
        {ClaudeLimitsState::expired(), "/home/ann2/.claude",
         "/home/ann2/.claude \u00b7 sign-in renews next time you use Claude Code"},
        {ClaudeLimitsState::signedOut(), "/srv/c", "/srv/c \u00b7 signed out: run claude and sign in again"},
        {ClaudeLimitsState::failed(), "/srv/c", "/srv/c"},
    };
    for (const Status& c : cases) {
        ClaudeAccount a{"a@b.c", "a", c.folder, c.state};
        // The texts hold a non-ASCII dot, so they are read as UTF-8.
        EXPECT_EQ(AISettings::accountStatus(a, "/home/ann"), QString::fromUtf8(c.text)) << c.text;
    }
}

TEST(FeaturePages, TheShelfPageGreysOutWithTheShelfOffAndClearEmptiesIt) {
    SettingsTestEnv t;
    const auto now = std::chrono::system_clock::now();
    t.app->shelf->items = std::vector<ShelfItem>{ShelfItem(Uuid::random(), ShelfItem::Text{"one"}, now),
                                                 ShelfItem(Uuid::random(), ShelfItem::Text{"two"}, now)};
    auto view = page(t, SettingsPage::shelf);
    EXPECT_EQ(control<QLabel>(*view, "shelfCount")->text(), QStringLiteral("2 items"));
    control<ToggleSwitch>(*view, "shelfEnabled")->click();
    // isEnabledTo looks at the parents up to the page as well, so it also sees a row greyed out
    // through its container.
    EXPECT_FALSE(control<QWidget>(*view, "shelfOpenOnDrag")->isEnabledTo(view.get()));
    EXPECT_FALSE(control<QWidget>(*view, "shelfExpiryDays")->isEnabledTo(view.get()));
    auto* clear = control<QPushButton>(*view, "clearShelf");
    // With the shelf off its items are still there, so they can still be cleared.
    EXPECT_TRUE(clear->isEnabled());
    // Drawn red while it can clear, grey once there is nothing to clear.
    auto redPixels = [&] {
        const QImage img = renderAt2x(*view);
        // Widget coordinates are doubled because the picture has two pixels for each unit. QRect's
        // right and bottom are the last pixels inside, hence <= in the loops.
        const QRect r(clear->mapTo(view.get(), QPoint(0, 0)) * 2, clear->size() * 2);
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                n += c.red() > 150 && c.green() < 90 && c.blue() < 90;
            }
        return n;
    };
    EXPECT_GT(redPixels(), 20);
    clear->click();
    EXPECT_TRUE(t.app->shelf->items().empty());
    EXPECT_EQ(control<QLabel>(*view, "shelfCount")->text(), QStringLiteral("0 items"));
    EXPECT_FALSE(clear->isEnabled());
    EXPECT_EQ(redPixels(), 0);
    saveRender(renderAt2x(*view), "settings-shelf-cleared");
    // A stored number of days that is no choice shows none.
    t.prefs->shelfExpiryDays = 3;
    // Three days is not among the choices, so nothing is selected and the stored value is not
    // passed off as another.
    EXPECT_EQ(control<QComboBox>(*view, "shelfExpiryDays")->currentIndex(), -1);
}

TEST(FeaturePages, KeepAwakeFollowsTheServiceAndRemovesTheRuleThroughTheAdministratorStep) {
    SettingsTestEnv t;
    AwakeRig awake(t, true);
    auto view = page(t, SettingsPage::awake);
    EXPECT_EQ(control<QLabel>(*view, "awakeStatus")->text(), QStringLiteral("Off"));
    // 0 minutes means no time limit, as the status below says.
    t.prefs->awakeMinutes = 0;
    control<QPushButton>(*view, "awakeToggle")->click();
    EXPECT_TRUE(t.app->awake->isOn());
    EXPECT_EQ(control<QLabel>(*view, "awakeStatus")->text(), QStringLiteral("On, no time limit"));
    EXPECT_EQ(control<QPushButton>(*view, "awakeToggle")->text(), QStringLiteral("Turn Off"));
    t.app->awake->turnOff(); // from elsewhere: the row follows
    EXPECT_EQ(control<QLabel>(*view, "awakeStatus")->text(), QStringLiteral("Off"));

    EXPECT_TRUE(shown(*view, "lidRule"));
    control<QPushButton>(*view, "removeRule")->click();
    bool removed = false;
    // The calls are searched for the whole command line, as the service may have run other
    // commands before it.
    for (const auto& c : awake.commands.calls)
        removed = removed || c.joined() == "/usr/bin/pkexec /bin/rm -f /etc/sudoers.d/vanto";
    EXPECT_TRUE(removed);
    EXPECT_FALSE(shown(*view, "lidRule"));
}

// Keeping it awake with the lid closed installs the rule while the page is open: the removal shows.
TEST(FeaturePages, TheRemovalShowsOnceTheRuleIsInstalledWhileThePageIsOpen) {
    SettingsTestEnv t;
    AwakeRig awake(t, false);
    // With the lid option on and no rule yet, turning on has to install it first: the fake's
    // pkexec step sets the rule, and the switching of sleep that follows then succeeds.
    awake.settings.lidClosed = true;
    auto view = page(t, SettingsPage::awake);
    EXPECT_FALSE(shown(*view, "lidRule"));
    control<QPushButton>(*view, "awakeToggle")->click();
    ASSERT_TRUE(awake.rule);
    ASSERT_TRUE(t.app->awake->lidClosedActive());
    // Lets the page catch up before the row is looked for; it was built without one.
    settle();
    EXPECT_TRUE(shown(*view, "lidRule"));
    t.app->awake->turnOff();
    control<QPushButton>(*view, "removeRule")->click();
    EXPECT_FALSE(awake.rule);
    EXPECT_FALSE(shown(*view, "lidRule"));
}

TEST(FeaturePages, LiveActivitiesNoticeKeysBecomingAvailableAndShowSamples) {
    SettingsTestEnv t;
    // The callbacks hold these by reference, so the test can grant or take back trust and count
    // how often the key tap is switched.
    bool trusted = false;
    int applied = 0;
    t.app->keyTap.isTrusted = [&] { return trusted; };
    t.app->keyTap.enable = [&] { ++applied; };
    t.app->keyTap.disable = [&] { ++applied; };
    t.app->hasAnyNotchVisible = true;
    auto view = page(t, SettingsPage::alerts);
    auto* alerts = static_cast<AlertSettings*>(view.get());
    EXPECT_FALSE(shown(*view, "trustExplanation"));
    EXPECT_FALSE(shown(*view, "brightnessNote"));
    choose(*control<QComboBox>(*view, "hudMode"), 2);
    EXPECT_EQ(t.prefs->hudMode(), HUDMode::replace);
    EXPECT_TRUE(shown(*view, "trustExplanation"));
    EXPECT_TRUE(shown(*view, "brightnessNote")); // no backlight here
    // Choosing the mode may already have switched the tap, so the count starts again from here.
    applied = 0;
    // checkTrust acts on a change alone: the first call sees the same answer and does nothing, the
    // next two see trust come and go and switch the tap once each.
    alerts->checkTrust();
    EXPECT_EQ(applied, 0); // nothing changed
    trusted = true;
    alerts->checkTrust();
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(shown(*view, "trustExplanation"));
    trusted = false;
    alerts->checkTrust();
    EXPECT_EQ(applied, 2);
    EXPECT_TRUE(shown(*view, "trustExplanation"));

    t.prefs->calendarEnabled = false;
    EXPECT_FALSE(control<QWidget>(*view, "meetingHeadsUp")->isEnabledTo(view.get()));
    control<QPushButton>(*view, "sampleCharging")->click();
    ASSERT_TRUE(t.app->moment().has_value());
    // get_if gives null for another kind of moment, so the pointer tells that the right sample is
    // showing.
    const auto* power = std::get_if<Moment::Power>(&t.app->moment()->payload);
    ASSERT_NE(power, nullptr);
    EXPECT_TRUE(power->battery.hasBattery && power->battery.pluggedIn);
    control<QPushButton>(*view, "sampleAirPods")->click();
    // Read afresh, since the second sample has taken the place of the first.
    const auto* out = std::get_if<Moment::Output>(&t.app->moment()->payload);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->device.name, "AirPods Pro");
}

TEST(FeaturePages, TasksAndCalendarFollowAccessAndTheirListsShowNamesLiterally) {
    // Both pages go through the same states in the same order: access not asked, denied, granted
    // with three lists, one list hidden, and lists removed.
    for (SettingsPage p : {SettingsPage::tasks, SettingsPage::calendar}) {
        StoreEnv s;
        auto view = s.page(p);
        const std::string name = "settings-" + std::string(rawValue(p));
        EXPECT_TRUE(shown(*view, "allowAccess")) << int(p);
        saveRender(renderAt2x(*view), name + "-no-access");
        if (p == SettingsPage::tasks) {
            // Access and lists are set on the service directly, without the store, and the page
            // must follow.
            s.app->reminders->access = RemindersService::Access::denied;
        } else {
            s.app->calendar->access = CalendarService::Access::denied;
        }
        settle();
        EXPECT_FALSE(shown(*view, "allowAccess"));
        const QString off = p == SettingsPage::tasks ? QStringLiteral("Reminders access is off for Tessaryl.")
                                                     : QStringLiteral("Calendar access is off for Tessaryl.");
        bool found = false;
        for (auto* l : view->findChildren<QLabel*>())
            found = found || (l->text() == off && l->isVisibleTo(view.get()));
        EXPECT_TRUE(found);
        saveRender(renderAt2x(*view), name + "-denied");

        // A name that looks like markup. The label must be set to plain text, as Qt's automatic
        // format would take the tags as formatting.
        const std::string markup = "<b>Work</b>";
        if (p == SettingsPage::tasks) {
            s.app->reminders->lists =
                std::vector<RemindersService::ListInfo>{{"w", markup, Palette::systemGreen()},
                                                        {"h", "Home", Palette::systemOrange()},
                                                        {"s", "Shopping", Palette::systemBlue()}};
            s.app->reminders->access = RemindersService::Access::granted;
        } else {
            s.app->calendar->calendars =
                std::vector<CalendarService::CalendarInfo>{{"w", markup, Palette::systemGreen()},
                                                           {"h", "Home", Palette::systemOrange()},
                                                           {"s", "Sport", Palette::systemBlue()}};
            s.app->calendar->access = CalendarService::Access::granted;
        }
        settle();
        saveRender(renderAt2x(*view), name + "-granted");
        auto* work = control<ToggleSwitch>(*view, "list-w");
        ASSERT_NE(work, nullptr);
        EXPECT_TRUE(work->isChecked());
        bool literal = false;
        for (auto* l : view->findChildren<QLabel*>())
            literal =
                literal || (l->text() == QString::fromStdString(markup) && l->textFormat() == Qt::PlainText);
        EXPECT_TRUE(literal);
        work->click();
        settle();
        const auto& hidden =
            p == SettingsPage::tasks ? s.t.prefs->hiddenTaskLists() : s.t.prefs->hiddenCalendars();
        // The list's id is stored, not its name.
        EXPECT_EQ(hidden, (std::set<std::string>{"w"}));
        // Found anew, since the rows may have been rebuilt during settle().
        EXPECT_FALSE(control<ToggleSwitch>(*view, "list-w")->isChecked());

        // A list removed by another program goes from the page.
        if (p == SettingsPage::tasks) {
            s.app->reminders->lists =
                std::vector<RemindersService::ListInfo>{{"h", "Home", Palette::systemOrange()}};
        } else {
            s.app->calendar->calendars =
                std::vector<CalendarService::CalendarInfo>{{"h", "Home", Palette::systemOrange()}};
        }
        settle();
        // control gives null when no widget has the name, so the hidden list's row is gone and not
        // just switched off.
        EXPECT_EQ(control<ToggleSwitch>(*view, "list-w"), nullptr);
        EXPECT_NE(control<ToggleSwitch>(*view, "list-h"), nullptr);
    }
}

TEST(FeaturePages, TheCalendarSectionGoesWithTheCalendarAndTasksToggleTheCard) {
    StoreEnv s;
    auto cal = s.page(SettingsPage::calendar);
    control<ToggleSwitch>(*cal, "calendarEnabled")->click();
    EXPECT_FALSE(control<QWidget>(*cal, "calendarDays")->isEnabledTo(cal.get()));
    EXPECT_FALSE(shown(*cal, "allowAccess"));
    auto tasks = s.page(SettingsPage::tasks);
    // Tasks stands twice in the list: turning it off must remove both, and turning it on adds one
    // at the end.
    s.t.prefs->widgets = std::vector<HomeWidget>{HomeWidget::tasks, HomeWidget::media, HomeWidget::tasks};
    auto* onHome = control<ToggleSwitch>(*tasks, "onHome");
    EXPECT_TRUE(onHome->isChecked());
    onHome->click();
    EXPECT_EQ(s.t.prefs->widgets(), std::vector<HomeWidget>{HomeWidget::media});
    onHome->click();
    EXPECT_EQ(s.t.prefs->widgets(), (std::vector<HomeWidget>{HomeWidget::media, HomeWidget::tasks}));
}

TEST(FeaturePages, TheAIPageListsAccountsAndHidesThemAndItsSizeWaitsForTheCard) {
    SettingsTestEnv t;
    t.prefs->widgets = std::vector<HomeWidget>{HomeWidget::media};
    auto view = page(t, SettingsPage::ai);
    // The size can't be chosen while the card is off the home row.
    EXPECT_FALSE(control<QWidget>(*view, "aiSize")->isEnabledTo(view.get()));
    control<ToggleSwitch>(*view, "onHome")->click();
    EXPECT_TRUE(control<QWidget>(*view, "aiSize")->isEnabledTo(view.get()));
    choose(*control<QComboBox>(*view, "aiSize"), 2);
    EXPECT_EQ(t.prefs->size(HomeWidget::ai), WidgetSize::large);
    control<ToggleSwitch>(*view, "codex")->click();
    // The first tool was on already; the second joins it.
    EXPECT_EQ(t.prefs->aiTools(), (std::vector<AITool>{AITool::claude, AITool::codex}));
    control<ToggleSwitch>(*view, "weekly")->click();
    EXPECT_EQ(t.prefs->aiLimits(), std::vector<AILimit>{AILimit::fiveHour});
    EXPECT_TRUE(shown(*view, "accountsEmpty"));
    control<ToggleSwitch>(*view, "claude")->click();
    EXPECT_FALSE(shown(*view, "accountsEmpty")); // the accounts section goes with Claude
}

TEST(FeaturePages, EveryFeaturePageRenders) {
    for (SettingsPage p :
         {SettingsPage::shelf, SettingsPage::awake, SettingsPage::alerts, SettingsPage::ai}) {
        SettingsTestEnv t;
        auto view = page(t, p);
        saveRender(renderAt2x(*view), std::string("settings-") + std::string(rawValue(p)));
    }
}

// The states each page can be in, one picture each: the AI page with one sign-in and with several of
// which some are hidden, Keep Awake with and without the lid-closed rule, and every level display with
// and without the keys to take.
TEST(FeaturePages, EveryStateOfThePagesRenders) {
    const auto ok = [](const char* plan) { return ClaudeLimitsState::ok({}, std::string(plan)); };
    struct Accounts {
        const char* name;
        std::vector<ClaudeAccount> accounts;
        std::vector<std::string> hidden;
    } ai[] = {
        {"no-tools", {}, {}},
        {"one-account", {{"ann@example.com", "ann", "/home/ann/.claude", ok("max")}}, {}},
        {"several-accounts",
         {{"ann@example.com", "ann", "/home/ann/.claude", ok("max")},
          {"work@example.com", "work", "/srv/work-claude", ok("team")},
          {"/srv/old", "old", "/srv/old", ClaudeLimitsState::expired()},
          {"/srv/gone", "gone", "/srv/gone", ClaudeLimitsState::signedOut()}},
         {"work@example.com", "/srv/gone"}},
    };
    for (const Accounts& c : ai) {
        SettingsTestEnv t;
        // Hidden accounts are kept by id: an address for some, the folder for those without one.
        t.prefs->hiddenClaudeAccounts = c.hidden;
        // An empty tool list takes the accounts section away, and with it the notice that there
        // are none.
        if (c.accounts.empty()) t.prefs->aiTools = std::vector<AITool>{};
        auto view = page(t, SettingsPage::ai);
        // The page is already open when the accounts arrive, so it is its following of the service
        // that fills the list.
        t.app->ai->checkedClaude = true;
        t.app->ai->claudeAccounts = c.accounts;
        settle();
        for (const ClaudeAccount& a : c.accounts) {
            auto* s = control<ToggleSwitch>(*view, ("account-" + a.id).c_str());
            ASSERT_NE(s, nullptr) << a.id;
            // On means not hidden: find reaching the end gives true.
            EXPECT_EQ(s->isChecked(), std::find(c.hidden.begin(), c.hidden.end(), a.id) == c.hidden.end());
        }
        if (c.accounts.empty()) {
            EXPECT_FALSE(shown(*view, "accountsEmpty")) << "no accounts section";
        }
        saveRender(renderAt2x(*view), std::string("settings-ai-") + c.name);
    }

    for (bool rule : {true, false}) {
        SettingsTestEnv t;
        AwakeRig awake(t, rule);
        auto view = page(t, SettingsPage::awake);
        EXPECT_EQ(shown(*view, "lidRule"), rule);
        saveRender(renderAt2x(*view), rule ? "settings-awake-rule" : "settings-awake-no-rule");
    }

    // Three modes with and without keys make six pictures. The explanation shows just for replace
    // without keys, the brightness note for both modes other than off.
    for (HUDMode mode : {HUDMode::off, HUDMode::alongside, HUDMode::replace}) {
        for (bool keys : {true, false}) {
            SettingsTestEnv t;
            t.prefs->hudMode = mode;
            t.app->keyTap.isTrusted = [keys] { return keys; };
            auto view = page(t, SettingsPage::alerts);
            EXPECT_EQ(shown(*view, "trustExplanation"), mode == HUDMode::replace && !keys);
            EXPECT_EQ(shown(*view, "brightnessNote"), mode != HUDMode::off); // no backlight here
            saveRender(renderAt2x(*view), std::string("settings-alerts-") + std::string(rawValue(mode)) +
                                              (keys ? "-keys" : "-no-keys"));
        }
    }
}

TEST(FeaturePages, EverySignInIsListedAndHidingOneKeepsItListedButOff) {
    SettingsTestEnv t;
    // Made before the hub, which gets pointers to them through its ports.
    FakeCredentialStore credentials;
    FakeHttp http;
    FakeHubPorts fakes;
    AppModel::Ports ports = fakes.ports();
    ports.credentials = &credentials;
    ports.http = &http;
    AppModel app(t.queue, *t.prefs, ports);
    SettingsEnvironment env{*t.prefs, app, t.updater, &t.login};
    auto view = showPage(SettingsPage::ai, env);
    app.ai->checkedClaude = true;
    settle();
    EXPECT_TRUE(shown(*view, "accountsEmpty"));
    app.ai->claudeAccounts = std::vector<ClaudeAccount>{
        {"ann@example.com", "ann", "/srv/a", ClaudeLimitsState::ok({}, std::string("pro"))},
        {"/srv/b", "b", "/srv/b", ClaudeLimitsState::expired()}};
    settle();
    EXPECT_FALSE(shown(*view, "accountsEmpty"));
    auto* ann = control<ToggleSwitch>(*view, "account-ann@example.com");
    ASSERT_NE(ann, nullptr);
    // The first sign-in is known by its address, the second by its folder; there the switch is
    // named with the short "b" and not the path.
    EXPECT_EQ(ann->accessibleName(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(control<ToggleSwitch>(*view, "account-/srv/b")->accessibleName(), QStringLiteral("b"));
    ann->click();
    settle();
    EXPECT_EQ(t.prefs->hiddenClaudeAccounts(), std::vector<std::string>{"ann@example.com"});
    // The row is looked up again after settle() because the old switch may be gone.
    auto* again = control<ToggleSwitch>(*view, "account-ann@example.com");
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isChecked());
    // Turning it on again takes the id back out, so no trace is left.
    again->click();
    EXPECT_TRUE(t.prefs->hiddenClaudeAccounts().empty());
}
