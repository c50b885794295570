/*
 * Drives RemindersService from outside and checks three results: the task list it publishes, what
 * reaches the event store, and the due alerts. The first two tests go through VdirEventStore on a
 * copied fixture folder, so they can read the written .ics files; the others use FakeEventStore,
 * where failures, permissions and slow fetches can be set. Work is posted to a fake queue, so a
 * test must call settle() or advance() before it looks at the outcome of a load. Settings are
 * closures over the fixture's Values, read again when the service reloads.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Core/LocalCalendar.h"
#include "Core/Log.h"
#include "Linux/VdirEventStore.h"
#include "LocalTimeZone.h"
#include "Model/Services/RemindersService.h"
#include "TestEnv.h"
#include "VdirFixture.h"
#include "fakes/FakeEventStore.h"
#include "fakes/FakeMainQueue.h"

using namespace vanto;
using namespace std::chrono_literals;
using test::local;
using TimePoint = std::chrono::system_clock::time_point;
using Scope = RemindersService::Scope;

namespace {

struct Values {
    std::set<std::string> hidden;
    Scope scope = Scope::all;
    std::string addList;
    bool alerts = true;
};

// The closures hold v by reference, so a test can change a setting after the service is made.
// Values must outlive the service; here it is a fixture member and each service lives in a test
// body.
RemindersService::Settings settingsOf(Values& v) {
    return {[&v] { return v.hidden; }, [&v] { return v.scope; }, [&v] { return v.addList; },
            [&v] { return v.alerts; }};
}

std::vector<std::string> titles(const std::vector<TaskItem>& tasks) {
    std::vector<std::string> out;
    for (const auto& t : tasks)
        out.push_back(t.title);
    return out;
}

// Returns a reference into the service's own list, so it must be used before a command or reload
// changes that list. The first match wins, and a missing title throws, which fails the test at
// once.
const TaskItem& named(const RemindersService& s, const std::string& title) {
    for (const auto& t : s.tasks())
        if (t.title == title) return t;
    throw std::runtime_error("no task " + title);
}

EventStore::Reminder reminderAt(const std::string& id, const std::string& title,
                                std::optional<EventStore::DueComponents> due) {
    EventStore::Reminder r;
    r.id = id;
    r.title = title;
    r.due = due;
    r.list = {"list", "List", std::nullopt};
    return r;
}

// Splits the moment into local fields down to the second, so the due date always has a time of
// day. A day-only reminder is written by hand instead, with the last three components empty.
EventStore::DueComponents timeOf(TimePoint t) {
    auto f = LocalCalendar::fields(t);
    return {f.year, f.month, f.day, f.hour, f.minute, f.second};
}

class RemindersServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture; TearDown puts an empty one in its place so that no later
        // line reaches a destroyed log.
        Log::setSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override { Log::setSink({}); }
    void settle() { queue.runUntilIdle(); }

    // Declared before the queue because members are built in this order and local() needs the zone
    // for the queue's start time.
    test::LocalTimeZone zone{"Europe/Berlin"};
    test::FakeMainQueue queue{local(2026, 3, 2, 10, 0, 30)}; // a Monday
    Values values;
    std::vector<std::string> log;
};

} // namespace

TEST_F(RemindersServiceTest, TasksOfTheFixtureStoreInOrderAndScope) {
    VdirEventStore store(queue, test::copyVdirFixture());
    RemindersService service(queue, store, settingsOf(values));
    service.start();
    settle();
    EXPECT_EQ(service.access(), RemindersService::Access::granted);
    ASSERT_EQ(service.lists().size(), 1u);
    EXPECT_EQ(service.lists()[0].color, Color::rgb(0x34, 0xC7, 0x59));
    // Dated by due date (overdue first), then undated by title ignoring case; completed left out.
    // The file with an unreadable due date is shown, undated.
    EXPECT_EQ(titles(service.tasks()), (std::vector<std::string>{"Water plants", "Buy milk", "Pay rent",
                                                                 "apple", "Banana", "Odd one"}));
    const TaskItem& milk = named(service, "Buy milk");
    EXPECT_EQ(milk.due, local(2026, 3, 2, 17, 0));
    EXPECT_TRUE(milk.hasTime);
    EXPECT_EQ(milk.listName, "Tasks");
    EXPECT_EQ(milk.notes, "Oat milk");
    // A date without a time is held as local midnight, so hasTime is what tells it from a task due
    // at 00:00.
    EXPECT_EQ(named(service, "Pay rent").due, local(2026, 3, 5));
    EXPECT_FALSE(named(service, "Pay rent").hasTime);
    EXPECT_EQ(named(service, "Banana").url, "https://example.com/banana");

    // The new scope takes effect with the reload. Pay rent, due on 5 March, drops out; the overdue
    // task and the undated ones stay.
    values.scope = Scope::today;
    service.reload();
    settle();
    EXPECT_EQ(titles(service.tasks()),
              (std::vector<std::string>{"Water plants", "Buy milk", "apple", "Banana", "Odd one"}));
    // Hiding goes by list id, not by the shown name "Tasks". The tasks go, but lists() still
    // reports the list.
    values.hidden = {"tasks"};
    service.reload();
    settle();
    EXPECT_TRUE(service.tasks().empty());
    EXPECT_EQ(service.lists().size(), 1u);
}

TEST_F(RemindersServiceTest, CommandsWriteTheStoreAndLeaveOtherFilesIntact) {
    std::string root = test::copyVdirFixture();
    VdirEventStore store(queue, root);
    RemindersService service(queue, store, settingsOf(values));
    values.addList = "gone-list"; // a list that no longer exists: the default list takes it
    service.start();
    settle();
    const std::string banana = test::readFile(root + "/tasks/banana.ics");
    const std::string repaired = test::readFile(root + "/tasks/repaired.ics");

    // The clock stands at Monday 2 March, so the phrase gives 3 March 17:00 and is cut from the
    // title.
    service.add("Call mum tomorrow at 5pm");
    settle();
    const TaskItem& added = named(service, "Call mum");
    EXPECT_EQ(added.due, local(2026, 3, 3, 17, 0));
    EXPECT_TRUE(added.hasTime);
    std::string text = test::readFile(root + "/" + added.id);
    EXPECT_NE(text.find("DUE:20260303T170000"), std::string::npos) << text;
    // The due time is written in local time but the alarm in UTC: Berlin is one hour ahead in
    // early March, so 17:00 becomes 16:00Z.
    EXPECT_NE(text.find("TRIGGER;VALUE=DATE-TIME:20260303T160000Z"), std::string::npos) << text;
    EXPECT_NE(text.find("SUMMARY:Call mum"), std::string::npos);
    // A picked date keeps a date phrase in the title; blank text adds nothing.
    service.add("  Plan Friday party ", local(2026, 3, 4), false);
    service.add("   ");
    settle();
    EXPECT_EQ(named(service, "Plan Friday party").due, local(2026, 3, 4));
    EXPECT_EQ(service.tasks().size(), 8u);

    // Complete: the row goes at once and stays away; the file says so and keeps its other lines.
    service.complete(named(service, "Buy milk"));
    // Checked before settle(), so the row must leave during the call itself and not with a later
    // reload.
    EXPECT_EQ(std::count_if(service.tasks().begin(), service.tasks().end(),
                            [](const TaskItem& t) { return t.title == "Buy milk"; }),
              0);
    settle();
    EXPECT_EQ(titles(service.tasks()).size(), 7u);
    std::string milk = test::readFile(root + "/tasks/milk.ics");
    EXPECT_NE(milk.find("STATUS:COMPLETED"), std::string::npos);
    EXPECT_NE(milk.find("X-OTHER-PROGRAM-FLAG:keep me"), std::string::npos);

    // Snooze: due in whole minutes, alarm to the second.
    service.snooze(named(service, "apple"), 10);
    settle();
    // 10:00:30 plus 10 minutes is 10:10:30. The due time is cut to 10:10:00, while the alarm keeps
    // the seconds: 09:10:30 in UTC.
    EXPECT_EQ(named(service, "apple").due, local(2026, 3, 2, 10, 10));
    std::string apple = test::readFile(root + "/tasks/apple.ics");
    EXPECT_NE(apple.find("DUE:20260302T101000"), std::string::npos) << apple;
    EXPECT_NE(apple.find("TRIGGER;VALUE=DATE-TIME:20260302T091030Z"), std::string::npos) << apple;

    // An item we could not read cleanly is never rewritten: the save fails with one line and the
    // row comes back.
    log.clear();
    // The reason goes back to where the user acted.
    auto refused = service.complete(named(service, "Odd one"));
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("can't be changed"), std::string::npos) << *refused;
    settle();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("Tessaryl: saving a reminder failed: ", 0), 0u) << log[0];
    EXPECT_EQ(named(service, "Odd one").title, "Odd one");
    EXPECT_EQ(test::readFile(root + "/tasks/repaired.ics"), repaired);

    // Delete removes the file; other files are untouched.
    service.deleteTask(named(service, "Plan Friday party"));
    EXPECT_EQ(titles(service.tasks()).size(), 6u);
    settle();
    EXPECT_EQ(test::readFile(root + "/tasks/banana.ics"), banana);
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(root + "/tasks"))
        files += e.path().extension() == ".ics";
    EXPECT_EQ(files, 8u); // the seven fixture items and Call mum
}

TEST_F(RemindersServiceTest, DueAlertsOncePerTask) {
    test::FakeEventStore store;
    store.reminderLists = {{"list", "List", std::nullopt}};
    const TimePoint t0 = queue.now();
    // Only the second may alert: the first is hours late and the third has no time of day.
    store.storedReminders = {
        reminderAt("past", "Hours ago", timeOf(t0 - 3h)),
        reminderAt("soon", "In 10 s", timeOf(t0 + 10s)),
        reminderAt("day", "Day only", EventStore::DueComponents{2026, 3, 2, {}, {}, {}}),
    };
    RemindersService service(queue, store, settingsOf(values));
    std::vector<std::string> alerts;
    service.onDue = [&](const TaskItem& t) { alerts.push_back(t.title); };
    service.start();
    settle();
    queue.advance(20s); // 10 s past due
    EXPECT_EQ(alerts, (std::vector<std::string>{"In 10 s"}));
    queue.advance(200s);
    EXPECT_EQ(alerts.size(), 1u);

    // Snoozed, it alerts again once the new due time has passed.
    service.snooze(named(service, "In 10 s"), 10);
    settle();
    // The clock reads 10:04:10 at the snooze, so the due time becomes 10:14:00, cut to the minute.
    // Ten minutes on it is 10:14:10, 10 s late and inside the window.
    queue.advance(10min);
    EXPECT_EQ(alerts, (std::vector<std::string>{"In 10 s", "In 10 s"}));
    EXPECT_EQ(store.saves.back().addAlarms.size(), 1u);
    // An optional within an optional: the outer one says that the save sets a due date, the inner
    // one holds it. No second is stored, since snoozing works in whole minutes.
    EXPECT_EQ(store.saves.back().due->value().second, std::nullopt);

    // The window: 119 s late alerts, 120 s late is marked without an alert.
    for (auto [late, alerted] : {std::pair{119s, true}, std::pair{120s, false}}) {
        test::FakeEventStore one;
        one.reminderLists = store.reminderLists;
        test::FakeMainQueue q(t0);
        one.storedReminders = {reminderAt("x", "X", timeOf(t0 - late))};
        RemindersService s(q, one, settingsOf(values));
        int n = 0;
        s.onDue = [&](const TaskItem&) { ++n; };
        // No start() here: a reload and ticks by hand keep the clock still, so the task is exactly
        // 119 or 120 s late. The second tick shows that a task already handled is not alerted
        // again.
        s.reload();
        q.runUntilIdle();
        s.tick();
        s.tick();
        EXPECT_EQ(n, alerted ? 1 : 0) << late.count();
    }
}

TEST_F(RemindersServiceTest, OneFetchAtATimeAndFailuresBringRowsBack) {
    test::FakeEventStore store;
    store.reminderLists = {{"list", "List", std::nullopt}};
    store.storedReminders = {reminderAt("a", "A", std::nullopt), reminderAt("b", "B", std::nullopt)};
    RemindersService service(queue, store, settingsOf(values));
    // The store now holds its answers back, so the first fetch is still running when the next two
    // reloads ask.
    store.holdFetches = true;
    service.reload();
    service.reload();
    service.reload();
    EXPECT_EQ(store.fetchCount, 1);
    store.storedReminders.pop_back(); // changed while the first fetch ran
    store.releaseFetches();
    settle();
    EXPECT_EQ(store.fetchCount, 2); // exactly one follow-up
    // The follow-up is held back as well and needs its own release. Its answer, without B, is the
    // one that counts.
    store.releaseFetches();
    settle();
    EXPECT_EQ(titles(service.tasks()), (std::vector<std::string>{"A"}));
    store.holdFetches = false;

    // A refused save is logged and the reload brings the row back.
    store.failSave = "disk full";
    service.complete(named(service, "A"));
    EXPECT_TRUE(service.tasks().empty());
    settle();
    EXPECT_EQ(titles(service.tasks()), (std::vector<std::string>{"A"}));
    EXPECT_EQ(log.back(), "Tessaryl: saving a reminder failed: disk full");
    // A failed removal reloads too; a successful one does not.
    store.failRemove = "read-only";
    int fetches = store.fetchCount;
    service.deleteTask(named(service, "A"));
    settle();
    EXPECT_EQ(titles(service.tasks()), (std::vector<std::string>{"A"}));
    store.failRemove.reset();
    fetches = store.fetchCount;
    service.deleteTask(named(service, "A"));
    settle();
    EXPECT_TRUE(service.tasks().empty());
    // The row was already taken out by the command, so a successful removal needs no fetch.
    EXPECT_EQ(store.fetchCount, fetches);

    // Without access nothing is added; add reads the permission afresh.
    store.failSave.reset();
    store.status = EventStore::AuthorizationStatus::denied;
    std::size_t saves = store.saves.size();
    service.add("Buy bread");
    EXPECT_EQ(store.saves.size(), saves);
    store.status = EventStore::AuthorizationStatus::fullAccess;
    store.defaultList = store.reminderLists[0];
    service.add("Buy bread");
    ASSERT_EQ(store.saves.size(), saves + 1);
    EXPECT_EQ(store.saves.back().listId, "list");
    EXPECT_FALSE(store.saves.back().due);
}

// The end of today comes from the calendar, not from adding 24 hours. Midnight on 29 March plus 24
// hours is 01:00 on the 30th, which would let Next midnight into today; the 28th is the ordinary
// day to compare with.
TEST_F(RemindersServiceTest, TodayEndsAtTheNextMidnightAcrossADaylightSavingChange) {
    // Sunday 29 March 2026 has 23 hours in Europe/Berlin.
    for (auto now : {local(2026, 3, 28, 10, 0), local(2026, 3, 29, 10, 0)}) {
        test::FakeMainQueue q(now);
        test::FakeEventStore store;
        store.reminderLists = {{"list", "List", std::nullopt}};
        auto day = LocalCalendar::fields(now);
        store.storedReminders = {
            reminderAt("late", "Late tonight",
                       EventStore::DueComponents{day.year, day.month, day.day, 23, 59, 0}),
            reminderAt("next", "Next midnight",
                       timeOf(*LocalCalendar::addDays(LocalCalendar::startOfDay(now), 1))),
            reminderAt("old", "Last week", EventStore::DueComponents{2026, 3, 20, {}, {}, {}}),
            reminderAt("none", "Someday", std::nullopt),
        };
        values.scope = Scope::today;
        RemindersService service(q, store, settingsOf(values));
        service.reload();
        q.runUntilIdle();
        // The limit is exclusive: 23:59 today is in, 00:00 tomorrow is out. Overdue and undated
        // tasks count as today.
        EXPECT_EQ(titles(service.tasks()), (std::vector<std::string>{"Last week", "Late tonight", "Someday"}))
            << day.day;
    }
}

TEST_F(RemindersServiceTest, ADelayedCompletionRunsOnceItsTimeComesAndNotAfterTheServiceIsGone) {
    test::FakeEventStore store;
    store.reminderLists = {{"list", "List", std::nullopt}};
    store.storedReminders = {reminderAt("a", "A", std::nullopt), reminderAt("b", "B", std::nullopt)};
    auto service = std::make_unique<RemindersService>(queue, store, settingsOf(values));
    service->reload();
    settle();
    service->completeAfter(named(*service, "A"), Seconds(0.45));
    queue.advance(Seconds(0.4));
    EXPECT_EQ(titles(service->tasks()), (std::vector<std::string>{"A", "B"}));
    queue.advance(Seconds(0.05));
    EXPECT_EQ(titles(service->tasks()), (std::vector<std::string>{"B"}));
    EXPECT_TRUE(store.storedReminders[0].completed);

    service->completeAfter(named(*service, "B"), Seconds(0.45));
    // The completion of B is still pending. When its time passes, nothing may touch the destroyed
    // service or mark B completed.
    service.reset();
    queue.advance(Seconds(1));
    EXPECT_FALSE(store.storedReminders[1].completed);
}
