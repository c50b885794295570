#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Core/ShelfStorage.h"
#include "InhibitBus.h"
#include "Linux/PowerAssertionsDBus.h"
#include "Linux/VdirEventStore.h"
#include "LocalTimeZone.h"
#include "Model/Services/AIUsageService.h"
#include "Model/Services/KeepAwake.h"
#include "Model/Shell/AppModelPorts.h"
#include "Model/Shell/Prefs.h"
#include "RenderTools.h"
#include "SettingsTestEnv.h"
#include "ShelfTestSupport.h"
#include "UI/Cards/AIWidget.h"
#include "UI/Cards/AwakeWidget.h"
#include "UI/Cards/CalendarWidget.h"
#include "UI/Cards/LimitRow.h"
#include "UI/Cards/TaskRow.h"
#include "UI/Cards/TasksWidget.h"
#include "UI/Controls/LineText.h"
#include "UI/Notch/NotchContext.h"
#include "UI/Settings/SettingsPageViews.h"
#include "VdirFixture.h"
#include "fakes/UnavailableSystemPorts.h"

// The feature pages on a hub with real stores behind it: a calendar folder of vdir collections, the
// shelf file and the login manager's holds on a private bus. What the page changes shows in the
// cards and the files, as the running program would show it.
using namespace vanto;
using namespace vanto::test;
namespace fs = std::filesystem;

namespace {

struct Hub {
    FakeMainQueue queue;
    FakeDefaultsStore store;
    Prefs prefs{store, [] { return Prefs::ToolsOnMachine{}; }};
    FakeHubPorts fakes;
    AppModel::Ports ports = fakes.ports();
    std::vector<std::unique_ptr<EventStore>> stores; // outlive the hub
    std::unique_ptr<AppModel> app;
    AppUpdater updater;
    FakeLoginItem login;
    std::unique_ptr<SettingsEnvironment> env;
    NotchContext ctx;
    QWidget stage; // the cards, off screen

    explicit Hub(TimePoint now = FakeMainQueue::defaultStart()) : queue(now) { Fonts::install(); }
    // Both services read the same calendar folder, each through a store of its own.
    void useFolder(const std::string& root) {
        stores.push_back(std::make_unique<VdirEventStore>(queue, root));
        ports.calendarStore = stores.back().get();
        stores.push_back(std::make_unique<VdirEventStore>(queue, root));
        ports.remindersStore = stores.back().get();
    }
    void build() {
        app = std::make_unique<AppModel>(queue, prefs, ports);
        env.reset(new SettingsEnvironment{prefs, *app, updater, &login});
        ctx.clock = [this] { return queue.now(); };
    }
    std::unique_ptr<QWidget> page(SettingsPage p) { return showPage(p, *env, 700); }
    template <class Card> Card* show(Card* card, int width) {
        card->setParent(&stage);
        card->setGeometry(0, 0, width, 150);
        stage.setAttribute(Qt::WA_DontShowOnScreen);
        stage.resize(400, 160);
        stage.show();
        settle();
        return card;
    }
    // Lets the store's watcher, the queue's work and the views' rebuilds run until the condition holds.
    bool pumpUntil(const std::function<bool()>& done) {
        return spinUntil([&] {
            queue.advance(Seconds(0.25));
            settle();
            return done();
        });
    }
};

// The switch of the list or calendar of that title on a page.
ToggleSwitch* listSwitch(QWidget& page, const QString& title) {
    for (auto* s : page.findChildren<ToggleSwitch*>())
        if (s->objectName().startsWith(QStringLiteral("list-")) && s->accessibleName() == title) return s;
    return nullptr;
}

QStringList agenda(CalendarWidget& card) {
    QStringList texts;
    for (auto* t : card.agenda()->findChildren<LineText*>())
        texts << t->text();
    return texts;
}

QStringList tasks(TasksWidget& card) {
    QStringList titles;
    for (TaskRow* r : card.rows())
        titles << QString::fromStdString(r->task().title);
    return titles;
}

bool showsLiterally(QWidget& page, const QString& text) {
    for (auto* l : page.findChildren<QLabel*>())
        if (l->text() == text && l->textFormat() == Qt::PlainText && l->isVisibleTo(&page)) return true;
    return false;
}

} // namespace

TEST(SettingsPagesLive, HiddenCalendarsAndListsLeaveTheCardsAndAListRemovedElsewhereLeavesThePage) {
    LocalTimeZone zone("Europe/Berlin");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::string root = copyVdirFixture();
    const QString home = QStringLiteral("<b>Home</b> & <i>family</i>"),
                  errands = QStringLiteral("<u>Errands</u>");
    writeFile(root + "/home/displayname", home.toStdString() + "\n");
    fs::create_directories(root + "/errands");
    writeFile(root + "/errands/displayname", errands.toStdString() + "\n");
    writeFile(root + "/errands/color", "#007AFF\n");
    writeFile(
        root + "/errands/stamps.ics",
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other Program//EN\r\nBEGIN:VTODO\r\nUID:stamps-1\r\n"
        "DTSTAMP:20260201T000000Z\r\nSUMMARY:Buy stamps\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");

    Hub hub(local(2026, 3, 2, 9, 20)); // a Monday with a standup and a birthday
    hub.useFolder(root);
    hub.prefs.widgets = std::vector<HomeWidget>{HomeWidget::calendar, HomeWidget::tasks};
    hub.prefs.taskScope = TaskScope::all;
    hub.build();
    hub.app->start();
    hub.queue.runUntilIdle();
    auto* calendarCard = hub.show(new CalendarWidget(*hub.app->calendar, hub.prefs, &hub.ctx, {}), 236);
    auto* tasksCard = hub.show(new TasksWidget(*hub.app->reminders, hub.prefs, &hub.ctx), 330);
    ASSERT_TRUE(hub.pumpUntil([&] { return agenda(*calendarCard).contains("Standup"); }))
        << agenda(*calendarCard).join(" | ").toStdString();
    EXPECT_TRUE(agenda(*calendarCard).contains("Sam's birthday"));
    ASSERT_TRUE(hub.pumpUntil([&] { return tasks(*tasksCard).contains("Buy stamps"); }));
    EXPECT_TRUE(tasks(*tasksCard).contains("Buy milk"));

    // The calendar page: names with markup show as typed; hiding Work takes its events off the card.
    auto calendarPage = hub.page(SettingsPage::calendar);
    EXPECT_TRUE(showsLiterally(*calendarPage, home));
    ToggleSwitch* work = listSwitch(*calendarPage, QStringLiteral("Work"));
    ASSERT_NE(work, nullptr);
    work->click();
    ASSERT_TRUE(hub.pumpUntil([&] { return !agenda(*calendarCard).contains("Standup"); }));
    EXPECT_FALSE(agenda(*calendarCard).contains("Design review"));
    EXPECT_TRUE(agenda(*calendarCard).contains("Sam's birthday"));
    // Every calendar hidden: the switches stay, all off, and the card has no event left.
    listSwitch(*calendarPage, home)->click();
    ASSERT_TRUE(hub.pumpUntil([&] { return !agenda(*calendarCard).contains("Sam's birthday"); }));
    EXPECT_FALSE(listSwitch(*calendarPage, home)->isChecked());
    EXPECT_FALSE(listSwitch(*calendarPage, QStringLiteral("Work"))->isChecked());
    // Shown again, they come back.
    listSwitch(*calendarPage, QStringLiteral("Work"))->click();
    listSwitch(*calendarPage, home)->click();
    ASSERT_TRUE(hub.pumpUntil([&] {
        return agenda(*calendarCard).contains("Standup") && agenda(*calendarCard).contains("Sam's birthday");
    }));

    // The tasks page likewise.
    auto tasksPage = hub.page(SettingsPage::tasks);
    EXPECT_TRUE(showsLiterally(*tasksPage, errands));
    ToggleSwitch* list = listSwitch(*tasksPage, QStringLiteral("Tasks"));
    ASSERT_NE(list, nullptr);
    list->click();
    ASSERT_TRUE(hub.pumpUntil([&] { return !tasks(*tasksCard).contains("Buy milk"); }));
    EXPECT_EQ(tasks(*tasksCard), QStringList{"Buy stamps"});
    // The page made again, as when the window is opened anew, keeps the list off.
    tasksPage = hub.page(SettingsPage::tasks);
    ASSERT_NE(listSwitch(*tasksPage, QStringLiteral("Tasks")), nullptr);
    EXPECT_FALSE(listSwitch(*tasksPage, QStringLiteral("Tasks"))->isChecked());

    // Another program removes the errands list while the page is open: its switch, its entry in the
    // picker and its task go; nothing else changes.
    fs::remove_all(root + "/errands");
    ASSERT_TRUE(hub.pumpUntil([&] { return listSwitch(*tasksPage, errands) == nullptr; }));
    EXPECT_NE(listSwitch(*tasksPage, QStringLiteral("Tasks")), nullptr);
    auto* addTo = control<QComboBox>(*tasksPage, "taskAddList");
    ASSERT_NE(addTo, nullptr);
    EXPECT_EQ(addTo->findText(errands), -1);
    EXPECT_TRUE(hub.pumpUntil([&] { return tasks(*tasksCard).isEmpty(); }));
    saveRender(renderAt2x(*tasksPage), "settings-tasks-list-removed");
    saveRender(renderAt2x(*calendarPage), "settings-calendar-markup");
    QLocale::setDefault(QLocale::c());
}

TEST(SettingsPagesLive, TheShelfExpiryTakesEffectAtTheNextStartAndClearEmptiesTheFile) {
    using namespace std::chrono;
    const std::string file = makeTempDir("shelf") + "/shelf.json";
    Hub hub;
    hub.ports.shelfFile = file;
    const auto now = hub.queue.now();
    ShelfStorage(file, 60).save(
        {ShelfItem(Uuid::random(), ShelfItem::Text{"today"}, now - hours(1)),
         ShelfItem(Uuid::random(), ShelfItem::Text{"last week"}, now - hours(24 * 7))});
    hub.build();
    hub.app->start();
    {
        auto page = hub.page(SettingsPage::shelf);
        EXPECT_EQ(control<QLabel>(*page, "shelfCount")->text(), QStringLiteral("2 items"));
        auto* expiry = control<QComboBox>(*page, "shelfExpiryDays");
        ASSERT_EQ(expiry->itemText(1), QStringLiteral("1 day"));
        choose(*expiry, 1);
        EXPECT_EQ(hub.prefs.shelfExpiryDays(), 1);
        hub.queue.runUntilIdle();
        EXPECT_EQ(ShelfStorage(file, 60).load().size(), 2u) << "nothing is expired before the next start";
    }

    // The next start of the program: a new hub on the same settings and file.
    hub.env.reset();
    hub.app.reset();
    hub.build();
    hub.app->start();
    hub.queue.runUntilIdle();
    EXPECT_THAT(contents(ShelfStorage(file, 60).load()), testing::ElementsAre("today"));
    auto page = hub.page(SettingsPage::shelf);
    EXPECT_EQ(control<QLabel>(*page, "shelfCount")->text(), QStringLiteral("1 item"));
    // Clear asks nothing more: the file is emptied at once.
    control<QPushButton>(*page, "clearShelf")->click();
    hub.queue.runUntilIdle();
    ASSERT_TRUE(fs::exists(file));
    EXPECT_TRUE(ShelfStorage(file, 60).load().empty()) << readFile(file);
    EXPECT_EQ(control<QLabel>(*page, "shelfCount")->text(), QStringLiteral("0 items"));
}

TEST(SettingsPagesLive, HidingAnAccountOrALimitOnThePageChangesTheAICard) {
    Hub hub;
    hub.prefs.aiTools = std::vector<AITool>{AITool::claude};
    hub.build();
    ClaudeLimits limits;
    limits.fiveHour = RateWindow{42, 300, std::nullopt};
    limits.weekly = RateWindow{7, 10080, std::nullopt};
    hub.app->ai->setDemo(
        std::nullopt,
        {ClaudeAccount{"ann@example.com", "ann", "/srv/a", ClaudeLimitsState::ok(limits, "max")},
         ClaudeAccount{"bo@example.com", "bo", "/srv/b", ClaudeLimitsState::ok(limits, "pro")}});
    auto* card = hub.show(new AIWidget(*hub.app->ai, hub.prefs, &hub.ctx), 330);
    ASSERT_EQ(card->columnCount(), 2u);
    auto page = hub.page(SettingsPage::ai);
    control<ToggleSwitch>(*page, "account-bo@example.com")->click();
    settle();
    EXPECT_EQ(card->columnCount(), 1u);
    EXPECT_EQ(hub.prefs.hiddenClaudeAccounts(), std::vector<std::string>{"bo@example.com"});
    EXPECT_EQ(card->findChildren<LimitRow*>().size(), 2u) << "both limits of the one account left";
    control<ToggleSwitch>(*page, "weekly")->click();
    settle();
    EXPECT_EQ(hub.prefs.aiLimits(), std::vector<AILimit>{AILimit::fiveHour});
    EXPECT_EQ(card->findChildren<LimitRow*>().size(), 1u);
    control<ToggleSwitch>(*page, "fiveHour")->click();
    settle();
    EXPECT_TRUE(card->showsEmptyState()) << "no limit left to show";
}

class SettingsPagesLiveBus : public InhibitBus {};

// The page's length and screen choice are used by the next start, from the card or the page; a
// length changed while keep-awake runs leaves the running one's end alone.
TEST_F(SettingsPagesLiveBus, KeepAwakeDefaultsTakeEffectAtTheNextStart) {
    using namespace std::chrono;
    PowerAssertionsDBus dbus(bus("system"), bus("session"));
    SettingsTestEnv t;
    KeepAwakePrefs settings(*t.prefs);
    UnavailableSystemPorts none;
    t.app->awake = std::make_unique<KeepAwake>(
        KeepAwake::Ports{t.queue, settings, dbus, none.commands, none.alert, none.powerSources});
    KeepAwake& awake = *t.app->awake;
    auto page = showPage(SettingsPage::awake, *t.env);
    NotchContext ctx;
    ctx.clock = [&] { return t.queue.now(); };
    auto* card = new AwakeWidget(awake, *t.prefs, &ctx);
    QWidget stage;
    card->setParent(&stage);
    stage.setAttribute(Qt::WA_DontShowOnScreen);
    stage.show();
    settle();
    auto cardButton = [&](const QString& text) -> QAbstractButton* {
        for (auto* b : card->findChildren<QAbstractButton*>())
            if (b->text() == text && b->isVisibleTo(card)) return b;
        return nullptr;
    };

    auto* length = control<QComboBox>(*page, "awakeMinutes");
    ASSERT_EQ(length->itemText(5), QStringLiteral("2 h"));
    choose(*length, 5);
    control<ToggleSwitch>(*page, "awakeScreenOn")->click();
    ASSERT_FALSE(t.prefs->awakeScreenOn());
    ASSERT_TRUE(cardButton(QStringLiteral("Start")));
    cardButton(QStringLiteral("Start"))->click();
    EXPECT_EQ(awake.endDate(), t.queue.now() + minutes(120));
    EXPECT_EQ(locks(), kIdle);
    EXPECT_TRUE(cookies().isEmpty()) << "no screen hold: the page switched it off";

    // A new length while it runs waits for the next start.
    choose(*length, 3);
    EXPECT_EQ(t.prefs->awakeMinutes(), 60);
    EXPECT_EQ(awake.endDate(), t.queue.now() + minutes(120));
    control<QPushButton>(*page, "awakeToggle")->click(); // Turn Off
    EXPECT_TRUE(nothingHeld());
    control<ToggleSwitch>(*page, "awakeScreenOn")->click();
    control<QPushButton>(*page, "awakeToggle")->click(); // Turn On
    EXPECT_EQ(awake.endDate(), t.queue.now() + minutes(60));
    EXPECT_EQ(locks(), kIdle);
    EXPECT_EQ(cookies(), kScreen);
    awake.turnOff();
    EXPECT_TRUE(nothingHeld());
}
