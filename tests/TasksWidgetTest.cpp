/*
 * Drives the task card through its own controls and checks what reaches the store in memory. Typed
 * text and picked dates go from the field and the popover through submit to the service, and end
 * up in the store's list of saves. Ticks wait on the fake queue, so a test has to advance its
 * clock before it looks for the completion. An open popover reports the other way, through the
 * tracker to the manager's menu depth. Two tests need no card: they check the date texts and the
 * picker's arithmetic as plain functions of a given moment.
 */
#include <QLocale>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "App/MenuTracker.h"
#include "CardTestSupport.h"
#include "Core/LocalCalendar.h"
#include "LocalTimeZone.h"
#include "Model/Notch/NotchManager.h"
#include "Model/Services/RemindersService.h"
#include "Model/Shell/Prefs.h"
#include "NotchTestEnv.h"
#include "UI/Cards/DuePicker.h"
#include "UI/Cards/TaskField.h"
#include "UI/Cards/TaskMenu.h"
#include "UI/Cards/TaskRow.h"
#include "UI/Cards/TasksWidget.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Palette.h"
#include "UI/Controls/Snapshot.h"
#include "UI/Notch/NotchContext.h"
#include "fakes/FakeEventStore.h"
#include "fakes/FakePanelWindow.h"
#include "fakes/FakePointerMonitor.h"
#include "fakes/FakeScreens.h"

using namespace vanto;
using namespace std::chrono_literals;
using test::local;
using TimePoint = std::chrono::system_clock::time_point;

namespace {

TaskItem task(const std::string& id, const std::string& title, std::optional<TimePoint> due = std::nullopt,
              bool hasTime = false, Color color = Palette::systemOrange()) {
    TaskItem t;
    t.id = id;
    t.title = title;
    t.due = due;
    t.hasTime = hasTime;
    t.color = color;
    // The same name as the one list the fixture's store holds.
    t.listName = "Home";
    return t;
}

// The card on the real reminders service over a store in memory, Monday 2 March 2026 10:00:30 in
// Berlin, US English; a notch manager of its own counts the open menus.
struct TasksCard {
    // Declared first, so the zone is in force before any other member is built and until all of
    // them are gone.
    test::LocalTimeZone zone{"Europe/Berlin"};
    test::NotchTestEnv notch;
    // An alias for the queue inside the notch environment, which therefore has to be declared
    // above it. Card, service and tests share this one clock.
    test::FakeMainQueue& queue = notch.queue;
    test::FakeEventStore store;
    RemindersService::Scope scope = RemindersService::Scope::all;
    // The settings are callbacks, and the scope is read from the member on each call, so a test
    // may change it after the service is built.
    RemindersService service{queue, store,
                             RemindersService::Settings{[] { return std::set<std::string>{}; },
                                                        [this] { return scope; },
                                                        [] { return std::string(); }, [] { return false; }}};
    NotchContext ctx;
    test::FakeScreens screens;
    test::FakePointerMonitor pointer;
    // The factory hands the manager a fake window for each panel it asks for, so counting menus
    // opens no real one.
    NotchManager manager{*notch.env, screens, pointer,
                         [](NotchModel&) { return std::make_unique<test::FakePanelWindow>(); }};
    // The application's count of open menus and popups, as the composition root wires it.
    MenuTracker tracker;
    // Goes with the frame: after frame.reset() this pointer dangles until build() sets it again.
    TasksWidget* card = nullptr;
    std::unique_ptr<test::CardFrame> frame;

    TasksCard() {
        // Both callbacks are in place before install(), so no menu can begin uncounted.
        tracker.onBegin = [this] { manager.raiseMenuDepth(); };
        tracker.onEnd = [this] { manager.lowerMenuDepth(); };
        tracker.install();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The 30 seconds past the minute are deliberate input for rounding: the next hour is still
        // 11:00, and an hour from now still falls in hour 11.
        queue.setNow(local(2026, 3, 2, 10, 0, 30));
        ctx.clock = [this] { return queue.now(); };
        store.reminderLists = {{"home", "Home", Palette::systemOrange()}};
        store.defaultList = store.reminderLists.front();
        // Set before build(), so the first card already starts in the granted state; the access
        // test changes it on the living card.
        service.access = RemindersService::Access::granted;
        build();
    }
    // The card goes first, while the service, manager and tracker it works with still exist.
    ~TasksCard() { frame.reset(); }
    // Drops the old frame before making the new card, so two cards never listen to the service at
    // once. The service keeps its tasks, so a rebuilt card can show the same ones.
    void build(bool snapshot = false) {
        frame.reset();
        card = new TasksWidget(service, *notch.prefs, &ctx);
        frame = std::make_unique<test::CardFrame>(card, QSize(250, 150), snapshot);
    }
    // Tasks the service publishes, each also stored so the service can act on it.
    void show(std::vector<TaskItem> tasks) {
        // Only id, title and list are stored; the due date stays in the published task. The loop
        // reads the tasks before they are moved into the service below.
        for (const auto& t : tasks) {
            EventStore::Reminder r;
            r.id = t.id;
            r.title = t.title;
            r.list = store.reminderLists.front();
            store.storedReminders.push_back(r);
        }
        service.tasks = std::move(tasks);
        test::CardFrame::settle();
    }
    // Focus comes first because the tests expect typing() to hold afterwards; setting the text
    // alone is not the same as a user at the field.
    void type(const QString& text) {
        card->field()->takeFocus();
        card->field()->setText(text);
    }
    // Searches the card's current rows and gives null when the task has none. Ask again after the
    // list changes instead of keeping the pointer.
    TaskRow* row(const std::string& id) const {
        for (TaskRow* r : card->rows())
            if (r->task().id == id) return r;
        return nullptr;
    }
    // Looks for a save that sets completed to true outright. A save that leaves the flag unset,
    // such as a new due date, does not count.
    bool completed(const std::string& id) const {
        for (const auto& e : store.saves)
            if (e.id == id && e.completed == std::optional<bool>(true)) return true;
        return false;
    }
};

} // namespace

TEST(TasksWidgetTexts, DueTextsAndOverdue) {
    test::LocalTimeZone zone("Europe/Berlin");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const TimePoint now = local(2026, 3, 2, 10, 0, 30); // Monday
    struct Case {
        std::optional<TimePoint> due;
        bool hasTime;
        const char* text; // empty: none
        bool overdue;
    };
    // A timed task is overdue once its moment has passed, an all-day one only when its day is
    // over. Today's all-day task is stored as 00:00, long before 10:00:30, and still is not
    // overdue; yesterday's is.
    for (const Case& c : std::vector<Case>{{local(2026, 3, 2, 9, 0), true, "Today, 9:00 AM", true},
                                           {local(2026, 3, 2, 0, 0), false, "Today", false},
                                           {local(2026, 3, 1, 0, 0), false, "Yesterday", true},
                                           {local(2026, 3, 3, 14, 30), true, "Tomorrow, 2:30 PM", false},
                                           {local(2026, 3, 5, 0, 0), false, "Thu, Mar 5", false},
                                           {local(2026, 2, 20, 8, 15), true, "Fri, Feb 20, 8:15 AM", true},
                                           {std::nullopt, false, "", false}}) {
        const TaskItem t = task("a", "A", c.due, c.hasTime);
        const auto text = TasksWidget::dueText(t, now);
        // A task without a date yields no text at all; value_or turns that into an empty string so
        // one comparison serves every case.
        EXPECT_EQ(text.value_or(QString()), QString::fromUtf8(c.text)) << c.text;
        EXPECT_EQ(TasksWidget::isOverdue(t, now), c.overdue) << c.text;
    }
    EXPECT_EQ(TasksWidget::dueLabel(local(2026, 3, 1, 0, 0), false, now), QStringLiteral("Sun, Mar 1"))
        << "the chip knows no yesterday";
    // The locale decides the order and punctuation: the same day read "Thu, Mar 5" above.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(TasksWidget::dueLabel(local(2026, 3, 5, 0, 0), false, now), QStringLiteral("Thu 5 Mar"));
    // The C locale's short time carries seconds; the due text does not.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(TasksWidget::dueLabel(local(2026, 3, 2, 9, 0), true, now), QStringLiteral("Today, 09:00"));
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST(DuePicker, PresetsNextHourAndSet) {
    test::LocalTimeZone zone("Europe/Berlin");
    // 10800 seconds are three hours. 10:07:23 becomes 13:07:23 and rounds up to 13:15, while
    // 10:00:05 becomes 13:00:05 and stays at 13:00: leftover seconds alone do not push it to the
    // next quarter.
    const auto later = [](TimePoint now) { return DuePicker::quarterHourUp(now + 10800s); };
    EXPECT_EQ(later(local(2026, 3, 2, 10, 7, 23)), local(2026, 3, 2, 13, 15, 0));
    EXPECT_EQ(later(local(2026, 3, 2, 10, 0, 5)), local(2026, 3, 2, 13, 0, 0));
    // 22:30 plus three hours is 01:30 on the next day, already a quarter, so it is kept.
    EXPECT_EQ(later(local(2026, 3, 2, 22, 30)), local(2026, 3, 3, 1, 30));
    EXPECT_EQ(later(local(2026, 3, 2, 10, 52, 30)), local(2026, 3, 2, 14, 0));
    // The arguments are days ahead and the hour. The result may lie in the past: at 21:30, today
    // at 20 is still today at 20:00.
    EXPECT_EQ(DuePicker::dayAt(local(2026, 3, 2, 21, 30), 0, 20), local(2026, 3, 2, 20, 0))
        << "Tonight, passed";
    EXPECT_EQ(DuePicker::dayAt(local(2026, 3, 2, 21, 30), 1, 9), local(2026, 3, 3, 9, 0)) << "Tomorrow";
    EXPECT_EQ(DuePicker::nextHour(local(2026, 3, 2, 14, 20)), local(2026, 3, 2, 15, 0));
    // A full hour moves on as well, so the result is strictly later than the input.
    EXPECT_EQ(DuePicker::nextHour(local(2026, 3, 2, 14, 0)), local(2026, 3, 2, 15, 0));
    EXPECT_EQ(DuePicker::nextHour(local(2026, 3, 2, 23, 40)), local(2026, 3, 3, 0, 0));
    EXPECT_EQ(DuePicker::commit(local(2026, 3, 9), 16, 45, true), local(2026, 3, 9, 16, 45));
    // Without a time the result is midnight of the day, even though the day passed in carries
    // 16:00 and the hour and minute are given.
    EXPECT_EQ(DuePicker::commit(local(2026, 3, 9, 16), 16, 45, false), local(2026, 3, 9));
    // Across the spring change (29 March) the days keep their wall-clock hour.
    EXPECT_EQ(DuePicker::dayAt(local(2026, 3, 28, 12), 1, 9), local(2026, 3, 29, 9, 0));
}

TEST(TasksWidget, AccessStatesListAndRenders) {
    TasksCard c;
    // The access changes on the service while the card lives; the card has to follow without being
    // rebuilt.
    c.service.access = RemindersService::Access::unknown;
    EXPECT_TRUE(test::shown(test::button(c.card, QStringLiteral("Show my tasks"))));
    c.frame->render("card-tasks-no-access");
    test::button(c.card, QStringLiteral("Show my tasks"))->click();
    EXPECT_EQ(c.store.accessRequests, 1);
    c.service.access = RemindersService::Access::denied;
    EXPECT_FALSE(test::shown(test::button(c.card, QStringLiteral("Show my tasks"))));
    c.frame->render("card-tasks-denied");

    c.service.access = RemindersService::Access::granted;
    c.show({});
    c.frame->render("card-tasks-empty-all");
    // Reaches the card through its prefs. The service's scope callback reads the fixture's own
    // member, which stays at all.
    c.notch.prefs->taskScope = TaskScope::today;
    c.frame->render("card-tasks-empty-today");

    // One row of each kind: overdue with a time, today without one, a later day with a time, and
    // no date.
    c.show({task("o", "Pay the rent", local(2026, 3, 1, 18, 0), true, Palette::systemRed()),
            task("t", "Water the plants", local(2026, 3, 2, 0, 0), false, Palette::systemBlue()),
            task("l", "Book flights", local(2026, 3, 6, 9, 30), true),
            task("n", "Read the long article about the history of the notch", std::nullopt)});
    EXPECT_EQ(c.card->rows().size(), 4u);
    c.frame->render("card-tasks-rows");
    EXPECT_EQ(c.row("n")->toolTip(),
              Paint::plainToolTip(QStringLiteral("Read the long article about the history of the notch")));

    std::vector<TaskItem> many;
    // Spreads the tasks over 2 to 6 March and 9:00 to 16:00, with a time on the even ones. For i =
    // 7 that is "Task number 8" on 4 March at 16:00, shown without its time.
    for (int i = 0; i < 30; ++i)
        many.push_back(task("m" + std::to_string(i), "Task number " + std::to_string(i + 1),
                            local(2026, 3, 2 + i % 5, 9 + i % 8, 0), i % 2 == 0));
    c.show(many);
    c.frame->render("card-tasks-long-list-top");
    auto* scroller = c.card->findChild<QScrollArea*>();
    ASSERT_TRUE(scroller);
    EXPECT_GT(scroller->verticalScrollBar()->maximum(), 0) << "a long list scrolls";
    scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
    c.frame->render("card-tasks-long-list-scrolled");

    c.show({task("a", "Call Ana", local(2026, 3, 3, 9, 0), true)});
    c.type(QStringLiteral("Call Ana tomorrow at 9am"));
    EXPECT_TRUE(c.card->typing());
    c.frame->render("card-tasks-typing");
}

// Follows one card through its whole input cycle. Each step starts from the state the one before
// left, so the order of the blocks matters.
TEST(TasksWidget, SubmitEscapeAndThePickedDate) {
    TasksCard c;
    c.type(QStringLiteral("   \t "));
    c.card->submit();
    EXPECT_TRUE(c.store.saves.empty()) << "blank text adds nothing";
    // A refused submit leaves the draft as typed, spaces and tab included.
    EXPECT_EQ(c.card->draft(), QStringLiteral("   \t "));

    c.type(QStringLiteral("  Call Ana tomorrow at 9am  "));
    c.card->submit();
    ASSERT_EQ(c.store.saves.size(), 1u);
    // The date phrase is cut from the title and the spaces around it are trimmed.
    EXPECT_EQ(c.store.saves[0].title, std::optional<std::string>("Call Ana"));
    // The due date is an optional inside an optional, so both levels are checked before the hour
    // is read.
    ASSERT_TRUE(c.store.saves[0].due && *c.store.saves[0].due);
    EXPECT_EQ((*c.store.saves[0].due)->hour, std::optional<int>(9)) << "the text's own date";
    EXPECT_EQ(c.card->draft(), QString());
    EXPECT_TRUE(c.card->typing()) << "the field keeps the keyboard for the next task";

    // The calendar button opens the popover, which holds the panel open; a preset picks a date.
    c.card->calendarButton()->click();
    ASSERT_TRUE(c.card->picking());
    // The popover counts as one open menu; the same count must be back at 0 once it closes.
    EXPECT_EQ(c.manager.menuDepth(), 1);
    test::CardFrame::settle();
    c.frame->render("card-tasks-popover-anchor");
    test::saveRender(test::renderAt2x(*c.card->picker()), "card-tasks-popover");
    // Picking a preset also closes the popover, with no call to set().
    c.card->picker()->preset(1); // Tonight
    test::CardFrame::settle();
    EXPECT_FALSE(c.card->picking());
    EXPECT_EQ(c.manager.menuDepth(), 0);
    EXPECT_EQ(c.card->pickedDue(), std::optional<TimePoint>(local(2026, 3, 2, 20, 0)));
    EXPECT_TRUE(c.card->pickedHasTime());
    EXPECT_TRUE(test::shown(c.card->dueChip()));
    EXPECT_EQ(c.card->dueChip()->text(), QStringLiteral("Today, 8:00 PM"));
    c.frame->render("card-tasks-picked");

    // With a date picked the text is the whole title.
    c.type(QStringLiteral("Call Ana tomorrow at 9am"));
    c.card->submit();
    ASSERT_EQ(c.store.saves.size(), 2u);
    EXPECT_EQ(c.store.saves[1].title, std::optional<std::string>("Call Ana tomorrow at 9am"));
    // Hour 20 comes from the preset. The 9am in the text is left alone and stays in the title.
    EXPECT_EQ((*c.store.saves[1].due)->hour, std::optional<int>(20));
    EXPECT_FALSE(c.card->pickedDue());
    EXPECT_TRUE(c.card->pickedHasTime()) << "the flag stays";
    EXPECT_FALSE(test::shown(c.card->dueChip()));

    // The button with a date picked removes it without opening; again, it opens.
    c.card->calendarButton()->click();
    // The popover is filled in field by field and takes effect with set(). With the time off, the
    // picked date is midnight of 9 March.
    c.card->picker()->setWithTime(false);
    c.card->picker()->setDay(QDate(2026, 3, 9));
    c.card->picker()->set();
    EXPECT_EQ(c.card->pickedDue(), std::optional<TimePoint>(local(2026, 3, 9)));
    EXPECT_FALSE(c.card->pickedHasTime());
    c.card->calendarButton()->click();
    EXPECT_FALSE(c.card->pickedDue());
    EXPECT_FALSE(c.card->picking());
    c.card->calendarButton()->click();
    EXPECT_TRUE(c.card->picking());
    c.card->picker()->close(); // a click outside
    test::CardFrame::settle();
    EXPECT_FALSE(c.card->picking());
    EXPECT_EQ(c.manager.menuDepth(), 0);

    // Escape clears both and ends editing.
    c.card->dueChip()->click(); // hidden, but the chip would open it; no date: the popover shows
    // Both a date and a draft must exist first, or the checks after escape() would also pass on an
    // untouched card.
    c.card->picker()->preset(2);
    c.type(QStringLiteral("half typed"));
    c.card->escape();
    EXPECT_EQ(c.card->draft(), QString());
    EXPECT_FALSE(c.card->pickedDue());
    EXPECT_FALSE(c.card->typing());
}

TEST(TasksWidget, ThePopoverOpensOnThePickedDateAndGoesWithTheCard) {
    TasksCard c;
    c.card->calendarButton()->click();
    EXPECT_TRUE(c.card->picker()->withTime()) << "a fresh popover has the time on";
    // The clock stands at 10:00:30, so the next full hour is 11:00.
    EXPECT_EQ(c.card->picker()->time(), QTime(11, 0)) << "at the next hour";
    c.card->picker()->setDay(QDate(2026, 3, 4));
    c.card->picker()->setWithTime(false);
    c.card->picker()->set();
    // With a date picked the chip reopens the popover to edit it; the calendar button would remove
    // the date instead.
    c.card->dueChip()->click();
    ASSERT_TRUE(c.card->picking());
    EXPECT_FALSE(c.card->picker()->withTime()) << "the date had no time";
    EXPECT_EQ(c.card->picker()->day(), QDate(2026, 3, 4));
    c.card->picker()->setWithTime(true);
    c.card->picker()->setTime(QTime(7, 30));
    c.card->picker()->set();
    c.card->dueChip()->click();
    EXPECT_TRUE(c.card->picker()->withTime());
    EXPECT_EQ(c.card->picker()->time(), QTime(7, 30));
    // This is the third opening, yet the depth is 1: each set() closed the popover and gave its
    // count back.
    EXPECT_EQ(c.manager.menuDepth(), 1);

    // The panel closes with the popover open: the count goes back down once.
    c.frame.reset();
    EXPECT_EQ(c.manager.menuDepth(), 0);
    c.manager.lowerMenuDepth();
    EXPECT_EQ(c.manager.menuDepth(), 0) << "never below 0";
}

// The completion belongs to the service's queue, not to the row, so destroying the card must not
// cancel it.
TEST(TasksWidget, ATickCompletesAfterItsDelayAlsoWhenTheCardIsGone) {
    TasksCard c;
    c.show({task("a", "Call Ana"), task("b", "Buy milk")});
    c.row("a")->tickButton()->click();
    EXPECT_TRUE(c.row("a")->ticked()) << "filled and struck at once";
    c.frame->render("card-tasks-ticked");
    // Checks the delay from both sides: nothing at 0.44 s, completed at 0.44 + 0.01 = 0.45 s.
    c.queue.advance(Seconds(0.44));
    EXPECT_FALSE(c.completed("a"));
    c.queue.advance(Seconds(0.01));
    EXPECT_TRUE(c.completed("a"));
    ASSERT_EQ(c.card->rows().size(), 1u) << "the service drops the row";

    c.row("b")->tickButton()->click();
    // Destroys card and row while the completion of b is pending. Whatever runs later must not
    // touch either of them.
    c.frame.reset(); // the panel closes first
    c.queue.advance(Seconds(0.5));
    EXPECT_TRUE(c.completed("b"));
}

TEST(TasksWidget, ATickTheStoreRefusesComesBackUntickedSayingWhy) {
    TasksCard c;
    c.show({task("a", "Call Ana")});
    // The store's reason is shown to the user after the prefix "Not saved: ", so it has to read as
    // part of a sentence.
    c.store.failSave = "its file can't be changed";
    c.row("a")->tickButton()->click();
    c.queue.advance(Seconds(0.45));
    test::CardFrame::settle();
    // The row is looked up again after the refusal, and must exist before its state is read.
    ASSERT_NE(c.row("a"), nullptr);
    EXPECT_FALSE(c.row("a")->ticked());
    EXPECT_EQ(c.row("a")->refusal(), "Not saved: its file can't be changed");
    c.frame->render("card-tasks-refused");
    // Once it saves, the row no longer says so.
    c.store.failSave.reset();
    // A second tick is an ordinary new attempt and waits the full delay again. Success clears the
    // remembered refusal.
    c.row("a")->tickButton()->click();
    c.queue.advance(Seconds(0.45));
    test::CardFrame::settle();
    EXPECT_TRUE(c.service.refusals().empty());
}

TEST(TasksWidget, TheTaskMenuActsOnTheServiceAndOutlivesTheRow) {
    TasksCard c;
    c.show({task("a", "Call Ana"), task("b", "Buy milk"), task("c", "Walk")});
    QMenu* menu = TaskMenu::build(c.service, c.row("a")->task());
    QStringList titles;
    for (QAction* a : menu->actions())
        titles << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // The tests below trigger actions by position. The separator takes index 3, so Delete is 4.
    EXPECT_EQ(titles.join('|'), QStringLiteral("Done|Remind Me in 10 Minutes|Remind Me in an Hour|-|Delete"));
    c.frame.reset(); // the row and card go while the menu is open
    // The menu has to work from the service and its own data, since the row it was built for is
    // gone. No queue time passes: the tick's delay does not apply here.
    menu->actions()[0]->trigger();
    EXPECT_TRUE(c.completed("a")) << "Done completes at once";
    delete menu;

    // The task passed in is a temporary that ends with this statement, so the menu must keep what
    // its actions need.
    QMenu* snooze = TaskMenu::build(c.service, task("b", "Buy milk"));
    snooze->actions()[2]->trigger();
    ASSERT_FALSE(c.store.saves.empty());
    const auto due = c.store.saves.back().due;
    ASSERT_TRUE(due && *due);
    EXPECT_EQ((*due)->hour, std::optional<int>(11)) << "an hour from 10:00";
    delete snooze;
    QMenu* del = TaskMenu::build(c.service, task("c", "Walk"));
    del->actions()[4]->trigger();
    // Deleting goes through the store's removals, not through a save.
    EXPECT_EQ(c.store.removals, std::vector<std::string>{"c"});
    delete del;
}

TEST(TasksWidget, BadInputAndTheSnapshotLook) {
    TasksCard c;
    const QString longTask(10000, QLatin1Char('x'));
    c.type(longTask);
    EXPECT_EQ(c.card->draft().size(), 10000);
    c.card->submit();
    ASSERT_EQ(c.store.saves.size(), 1u);
    EXPECT_EQ(c.store.saves[0].title->size(), 10000u) << "kept whole";

    c.show(
        {task("m", "<b>Bold</b> & <a href='x'>link</a>", std::nullopt), task("l", std::string(3000, 'y'))});
    // The title's markup is escaped, so the tooltip shows the tags as text instead of rendering
    // them. The quotes in the attribute stay as they are.
    EXPECT_EQ(c.row("m")->toolTip(),
              QStringLiteral("<p style='white-space:pre-wrap'>&lt;b&gt;Bold&lt;/b&gt; &amp; &lt;a "
                             "href='x'&gt;link&lt;/a&gt;</p>"));
    c.frame->render("card-tasks-markup");

    // Replaces the card with one in snapshot mode over the same service. c.card now points to the
    // new one, and the input controls are hidden.
    c.build(true);
    EXPECT_FALSE(test::shown(c.card->field()));
    EXPECT_FALSE(test::shown(c.card->calendarButton()));
    for (TaskRow* r : c.card->rows())
        EXPECT_FALSE(r->onMenu) << "no menu in snapshots";
    c.frame->render("card-tasks-snapshot");
}
