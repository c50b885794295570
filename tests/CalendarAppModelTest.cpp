/*
 * Runs the calendar and reminders services inside a whole AppModel, with fake stores behind the
 * ports and a queue whose clock the tests move. One test follows a due task and a coming meeting
 * until each becomes the model's moment. The other changes preferences one at a time and checks
 * which service starts or reloads. Preference changes take effect on a later turn of the queue, so
 * each is followed by runUntilIdle() before its result is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "LocalTimeZone.h"
#include "Model/Services/CalendarService.h"
#include "Model/Services/RemindersService.h"
#include "Model/Shell/AppModel.h"
#include "Model/Shell/AppModelPorts.h"
#include "Model/Shell/Moment.h"
#include "Model/Shell/Prefs.h"
#include "fakes/FakeDefaultsStore.h"
#include "fakes/FakeEventStore.h"
#include "fakes/FakeHubPorts.h"
#include "fakes/FakeMainQueue.h"

using namespace vanto;
using namespace std::chrono_literals;

namespace {

// The id doubles as the title, so a test can recognise the event by either. It lasts one hour.
EventStore::Event eventAt(const std::string& id, std::chrono::system_clock::time_point start) {
    EventStore::Event e;
    e.eventIdentifier = id;
    e.title = id;
    e.start = start;
    e.end = start + 1h;
    e.calendar = {"cal", "Calendar", std::nullopt};
    return e;
}

class CalendarAppModelTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so it can use the queue and the stores declared
    // further down.
    CalendarAppModelTest() {
        calendarStore.eventCalendars = {{"cal", "Calendar", std::nullopt}};
        remindersStore.reminderLists = {{"list", "List", std::nullopt}};
        EventStore::Reminder r;
        r.id = "r1";
        r.title = "Call mum";
        // The due time is stored as local calendar fields, so it is worked out in the zone set by
        // the fixture. The seconds are kept because the task falls due just 10 s after the start.
        auto f = LocalCalendar::fields(queue.now() + 10s);
        r.due = EventStore::DueComponents{f.year, f.month, f.day, f.hour, f.minute, f.second};
        r.list = remindersStore.reminderLists[0];
        remindersStore.storedReminders = {r};
    }
    // Called by each test after it has set its preferences, so that the model starts with them.
    // The model uses the fixture's fakes and has to go first, which a local pointer in the test
    // body ensures.
    std::unique_ptr<AppModel> makeModel() {
        AppModel::Ports ports = fakes.ports();
        ports.calendarStore = &calendarStore;
        ports.remindersStore = &remindersStore;
        auto m = std::make_unique<AppModel>(queue, prefs, ports);
        m->hasAnyNotchVisible = true;
        return m;
    }

    // Declared first, so the zone is in force before the other members are built and until they
    // are gone.
    test::LocalTimeZone zone{"Europe/Berlin"};
    test::FakeMainQueue queue;
    test::FakeDefaultsStore defaults;
    Prefs prefs{defaults, [] { return Prefs::ToolsOnMachine{}; }};
    test::FakeEventStore calendarStore;
    test::FakeEventStore remindersStore;
    test::FakeHubPorts fakes;
};

} // namespace

TEST_F(CalendarAppModelTest, MeetingsAndDueTasksBecomeMoments) {
    // An event is stored together with the id of its calendar.
    calendarStore.storedEvents = {{eventAt("standup", queue.now() + 100s), "cal"}};
    auto model = makeModel();
    model->start();
    queue.runUntilIdle();
    ASSERT_EQ(model->calendar->events().size(), 1u);
    queue.advance(20s); // the task fell due 10 s ago
    ASSERT_TRUE(model->moment());
    EXPECT_EQ(model->moment()->kind(), Moment::Kind::task);
    EXPECT_EQ(model->moment()->as<Moment::Task>()->task.title, "Call mum");
    queue.advance(10s); // the meeting starts in 70 s
    // There is one current moment, and the meeting has now taken the task's place in it.
    ASSERT_TRUE(model->moment());
    EXPECT_EQ(model->moment()->kind(), Moment::Kind::meeting);
    EXPECT_EQ(model->moment()->as<Moment::Meeting>()->event.title, "standup");
}

TEST_F(CalendarAppModelTest, ServicesStartAndReloadOnTheTurnAfterASettingChanges) {
    // Task alerts are off and the tasks card is taken out of the row, so nothing asks for the
    // reminders service and it must stay stopped.
    prefs.taskAlerts = false;
    // A copy: changes to it have no effect until it is assigned back to prefs.widgets.
    std::vector<HomeWidget> row = prefs.widgets();
    std::erase(row, HomeWidget::tasks);
    prefs.widgets = row;
    prefs.calendarEnabled = false;
    auto model = makeModel();
    model->start();
    queue.runUntilIdle();
    EXPECT_EQ(calendarStore.eventsCalls, 0); // off: not started
    EXPECT_FALSE(model->reminders->isStarted());

    calendarStore.storedEvents = {{eventAt("a", queue.now() + 1h), "cal"}};
    prefs.calendarEnabled = true;
    EXPECT_EQ(calendarStore.eventsCalls, 0); // on the next turn, not inside the assignment
    queue.runUntilIdle();
    EXPECT_EQ(model->calendar->events().size(), 1u);
    prefs.calendarDays = 14;
    queue.runUntilIdle();
    // The window is counted in calendar days, so it equals 14 times 24 hours as long as no change
    // of clocks falls inside it.
    EXPECT_EQ(calendarStore.windows.back().second - calendarStore.windows.back().first,
              std::chrono::hours(24 * 14));
    prefs.hiddenCalendars = std::set<std::string>{"cal"};
    queue.runUntilIdle();
    EXPECT_TRUE(model->calendar->events().empty());
    // Shown again first, so that the empty list below comes from switching the calendar off and
    // not from this filter.
    prefs.hiddenCalendars = std::set<std::string>{};
    queue.runUntilIdle();
    prefs.calendarEnabled = false; // reloads, which empties the events
    queue.runUntilIdle();
    EXPECT_TRUE(model->calendar->events().empty());

    // Task alerts are still off, so the card alone is enough to start the service.
    row.push_back(HomeWidget::tasks);
    prefs.widgets = row;
    queue.runUntilIdle();
    EXPECT_TRUE(model->reminders->isStarted());
    EXPECT_EQ(model->reminders->tasks().size(), 1u);
    // Starting may already have fetched, so the checks below count from here.
    int fetches = remindersStore.fetchCount;
    prefs.taskScope = TaskScope::all;
    EXPECT_EQ(remindersStore.fetchCount, fetches);
    queue.runUntilIdle();
    EXPECT_EQ(remindersStore.fetchCount, fetches + 1);
    prefs.hiddenTaskLists = std::set<std::string>{"list"};
    queue.runUntilIdle();
    EXPECT_EQ(remindersStore.fetchCount, fetches + 1); // the hidden list leaves nothing to fetch
    EXPECT_TRUE(model->reminders->tasks().empty());

    // Every change of a row that holds the card reloads; a row without it does nothing.
    prefs.hiddenTaskLists = std::set<std::string>{};
    queue.runUntilIdle();
    // Counted again after the list is visible: while it was hidden nothing was fetched, and the
    // checks below would prove nothing.
    fetches = remindersStore.fetchCount;
    // Moves the first card to the end: the same cards in another order.
    std::rotate(row.begin(), row.begin() + 1, row.end());
    prefs.widgets = row;
    queue.runUntilIdle();
    EXPECT_EQ(remindersStore.fetchCount, fetches + 1) << "a reordered row with the card reloads";
    std::erase(row, HomeWidget::tasks);
    prefs.widgets = row;
    queue.runUntilIdle();
    // Taking the card out must not fetch, so the count stays where the reordering left it.
    EXPECT_EQ(remindersStore.fetchCount, fetches + 1);
}
