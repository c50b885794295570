/*
 * Runs VdirEventStore on real folders of iCalendar files and checks what it reads, writes back,
 * logs and reports as changed. The store tests share a fixture with a Berlin local zone, a main
 * queue on a virtual clock, a captured log and a private copy of the sample calendars. Extra files
 * are written into a folder before a store is built on it or, for the change notices, while the
 * store watches. Expected moments come from local(), which follows the zone in force. Change
 * notices cross from real time to virtual time, so those tests go through waitUntil. One test
 * skips the store and parses items directly on several threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <thread>

#include "Core/LocalCalendar.h"
#include "Core/Log.h"
#include "Linux/VdirEventStore.h"
#include "Linux/VdirItemFile.h"
#include "LocalTimeZone.h"
#include "TestEnv.h"
#include "VdirFixture.h"
#include "fakes/FakeMainQueue.h"

using namespace vanto;
using test::local;
using Entity = EventStore::Entity;

namespace {

// GoogleTest builds a new fixture object for each test, so files one test adds or edits under root
// don't reach the next.
class VdirEventStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this and appends to the fixture's log. TearDown puts an empty sink in
        // its place before the fixture is destroyed; otherwise a later log line would write into a
        // dead vector.
        Log::setSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override { Log::setSink({}); }

    // The kernel's events arrive on the watcher's thread in real time; each notice then waits for
    // its burst to settle on the virtual clock.
    void waitUntil(const std::function<bool()>& done) {
        // Gives up after 200 rounds, which is at least 2 seconds of real time, and returns without
        // a failure of its own; the expectation after the call reports it. A condition that
        // already holds costs no sleep.
        for (int i = 0; i < 200 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // Work posted by the watcher's thread has to run first, since that is what can start
            // the settling delay; moving the clock on by 0.31 s then lets the delay run out. The
            // other way round, a fresh notice would wait for another round.
            queue.runUntilIdle();
            queue.advance(Seconds(0.31));
        }
    }

    // Members are initialised in the order they are declared. The zone has to come before the
    // queue, whose start time, 10:00 on 2 March, is worked out by local() in the zone in force.
    test::LocalTimeZone zone{"Europe/Berlin"};
    test::FakeMainQueue queue{test::local(2026, 3, 2, 10, 0)};
    std::vector<std::string> log;
    std::string root = test::copyVdirFixture();
};

// Matches title and start together, because the occurrences of a series share a title. An event
// without a title matches nothing here. The result points into the vector passed in, so that
// vector must outlive it; null means no match.
const EventStore::Event* find(const std::vector<EventStore::Event>& events, const std::string& title,
                              EventStore::TimePoint start) {
    for (const auto& e : events)
        if (e.title == title && e.start == start) return &e;
    return nullptr;
}

} // namespace

TEST_F(VdirEventStoreTest, CalendarsAndListsWithTitlesAndColours) {
    VdirEventStore store(queue, root);
    EXPECT_EQ(store.authorizationStatus(Entity::event), EventStore::AuthorizationStatus::fullAccess);
    auto calendars = store.calendars(Entity::event);
    // The tasks collection is missing here, as it holds to-dos. The checks by index also fix the
    // order: home comes before work.
    ASSERT_EQ(calendars.size(), 2u);
    EXPECT_EQ(calendars[0].id, "home");
    EXPECT_EQ(calendars[0].title, "Home");
    // A collection with no colour of its own reports none rather than a default, which leaves the
    // choice to the caller.
    EXPECT_EQ(calendars[0].color, std::nullopt);
    EXPECT_EQ(calendars[1].title, "Work");
    EXPECT_EQ(calendars[1].color, Color::rgb(0xFF, 0x3B, 0x30));
    auto lists = store.calendars(Entity::reminder);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].id, "tasks");
    EXPECT_EQ(store.defaultListForNewReminders()->id, "tasks");
    // The broken file is skipped with one line, and not again on the next read.
    store.calendars(Entity::event);
    // The size is exact: the reads for events, for reminders and for the default list, and the
    // repeated read, add up to one line between them.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("work/broken.ics"), std::string::npos);
}

TEST_F(VdirEventStoreTest, EventsInARangeWithRepeatsExpanded) {
    VdirEventStore store(queue, root);
    // The end is midnight at the start of 6 March, so the window covers four whole days, 2 to 5
    // March.
    auto from = local(2026, 3, 2), to = local(2026, 3, 6);
    auto events = store.events(from, to, {"home", "work"});
    // Standup: daily from 26 Feb; 3 Mar moved to 11:00, 4 Mar excluded, 5 Mar cancelled (kept,
    // marked), so the master gives 2 Mar only and the overrides their own.
    EXPECT_TRUE(find(events, "Standup", local(2026, 3, 2, 9, 30)));
    // The moved occurrence must leave its old slot. If the override were added without taking 3
    // March out of the series, the meeting would show at both 9:30 and 11:00.
    EXPECT_FALSE(find(events, "Standup", local(2026, 3, 3, 9, 30)));
    EXPECT_TRUE(find(events, "Standup (moved)", local(2026, 3, 3, 11, 0)));
    EXPECT_FALSE(find(events, "Standup", local(2026, 3, 4, 9, 30)));
    auto* cancelled = find(events, "Standup", local(2026, 3, 5, 9, 30));
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->status, EventStore::EventStatus::cancelled);
    // An occurrence carries the path of its file below the root as its identifier, so the
    // occurrences of one series share it.
    EXPECT_EQ(cancelled->eventIdentifier, "work/standup.ics");
    EXPECT_EQ(find(events, "Standup", local(2026, 3, 2, 9, 30))->end, local(2026, 3, 2, 9, 45));
    // All-day events span local days, exclusive end; a yearly one without an end recurs.
    auto* offsite = find(events, "Offsite", local(2026, 3, 3));
    ASSERT_TRUE(offsite);
    EXPECT_TRUE(offsite->allDay);
    // Offsite covers 3 and 4 March; its end is the midnight that starts 5 March.
    EXPECT_EQ(offsite->end, local(2026, 3, 5));
    auto* birthday = find(events, "Sam's birthday", local(2026, 3, 2));
    ASSERT_TRUE(birthday);
    // With no end in the file, an all-day event lasts one day: from midnight on 2 March to
    // midnight on 3 March.
    EXPECT_EQ(birthday->end, local(2026, 3, 3));
    EXPECT_EQ(birthday->calendar.title, "Home");
    // UTC and floating times; text fields unescaped.
    auto* review = find(events, "Design review", local(2026, 3, 2, 14, 0));
    ASSERT_TRUE(review);
    EXPECT_EQ(review->location, "https://meet.google.com/abc-defg-hij");
    EXPECT_EQ(review->notes, "Agenda at https://example.com/agenda, then https://zoom.us/j/999");
    // This event has no title, so find() can't look it up and the location picks it out instead.
    // The title must stay empty in the result; a placeholder text would fail the check.
    bool dinner = false;
    for (const auto& e : events)
        if (e.location == "Trattoria") dinner = !e.title && e.start == local(2026, 3, 2, 19, 0);
    EXPECT_TRUE(dinner);
    // Only the asked calendars.
    for (const auto& e : store.events(from, to, {"home"}))
        EXPECT_EQ(e.calendar.id, "home") << *e.title;
}

// The window holds the change to summer time on 29 March. 07:00 in Berlin is 06:00 UTC on 28 March
// but 05:00 UTC on 29 March, so an expansion that stepped by 24 hours would drift to 08:00.
TEST_F(VdirEventStoreTest, LongSeriesAcrossDaylightSavingKeepWallClock) {
    std::string dir = root + "/work";
    test::writeFile(
        dir + "/gym.ics",
        "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:x\nBEGIN:VEVENT\nUID:gym\nDTSTAMP:20100101T000000Z\n"
        "DTSTART;TZID=Europe/Berlin:20100104T070000\nDTEND;TZID=Europe/Berlin:20100104T080000\n"
        "RRULE:FREQ=DAILY\nSUMMARY:Gym\nEND:VEVENT\nEND:VCALENDAR\n");
    VdirEventStore store(queue, root);
    // The series began on 4 January 2010 and has no end, so about 5,900 occurrences lie before the
    // window. A cap on the number of steps counted from the start of the series would return
    // nothing here.
    auto events = store.events(local(2026, 3, 27), local(2026, 3, 31), {"work"});
    std::vector<EventStore::TimePoint> starts;
    for (const auto& e : events)
        if (e.title == "Gym") starts.push_back(e.start);
    // The four starts are 27, 28, 29 and 30 March; the one at 07:00 on 31 March falls after the
    // end of the window. The loop below also relies on the events coming back in order of time.
    ASSERT_EQ(starts.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        auto f = LocalCalendar::fields(starts[i]);
        EXPECT_EQ(f.day, 27 + i);
        EXPECT_EQ(f.hour, 7);
    }
}

TEST_F(VdirEventStoreTest, ASeriesInItsFilesOwnZoneIsExpandedAgainForEachWindow) {
    // The zone is defined only in the file, so each new window must read it from the file again.
    test::writeFile(root + "/work/sync.ics",
                    "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:x\nBEGIN:VTIMEZONE\nTZID:Office Time\n"
                    "BEGIN:STANDARD\nDTSTART:19700101T000000\nTZOFFSETFROM:+0530\nTZOFFSETTO:+0530\n"
                    "TZNAME:OT\nEND:STANDARD\nEND:VTIMEZONE\nBEGIN:VEVENT\nUID:sync\n"
                    "DTSTAMP:20260101T000000Z\nDTSTART;TZID=Office Time:20260302T143000\n"
                    "DTEND;TZID=Office Time:20260302T150000\nRRULE:FREQ=WEEKLY\n"
                    "EXDATE;TZID=Office Time:20260316T143000\nSUMMARY:Sync\nEND:VEVENT\n"
                    "BEGIN:VEVENT\nUID:sync\nDTSTAMP:20260101T000000Z\n"
                    "RECURRENCE-ID;TZID=Office Time:20260309T143000\n"
                    "DTSTART;TZID=Office Time:20260309T163000\nDTEND;TZID=Office Time:20260309T170000\n"
                    "SUMMARY:Sync (later)\nEND:VEVENT\nEND:VCALENDAR\n");
    VdirEventStore store(queue, root);
    struct Window {
        EventStore::TimePoint from, to;
        std::vector<std::pair<std::string, EventStore::TimePoint>> expected;
    };
    // 14:30 at +05:30 is 10:00 in Berlin, 11:00 once Berlin moves to summer time on 29 March.
    const Window first{local(2026, 3, 2), local(2026, 3, 9), {{"Sync", local(2026, 3, 2, 10, 0)}}};
    // The same store answers the three windows in turn. The first is asked for again at the end,
    // so that moving to a later window and back must give the same result. In the second, 9 March
    // has the override (16:30 at +05:30 is 12:00 in Berlin) and 16 March is missing because of the
    // EXDATE.
    const std::vector<Window> windows = {
        first,
        {local(2026, 3, 9),
         local(2026, 4, 1),
         {{"Sync (later)", local(2026, 3, 9, 12, 0)},
          {"Sync", local(2026, 3, 23, 10, 0)},
          {"Sync", local(2026, 3, 30, 11, 0)}}},
        first,
    };
    for (const auto& w : windows) {
        std::vector<std::pair<std::string, EventStore::TimePoint>> found;
        // The fixture's own work events fall in these windows too, so the results are narrowed to
        // the file under test.
        for (const auto& e : store.events(w.from, w.to, {"work"}))
            if (e.eventIdentifier == "work/sync.ics") found.emplace_back(e.title.value_or(""), e.start);
        // The expected lists are in order of start, and comparing vectors is sensitive to order.
        std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.second < b.second; });
        EXPECT_EQ(found, w.expected);
    }
}

TEST_F(VdirEventStoreTest, RemindersReadAndWrittenWithoutLosingOtherData) {
    VdirEventStore store(queue, root);
    std::optional<std::vector<EventStore::Reminder>> fetched;
    // The callback runs before this call returns: fetched is checked on the next line without
    // running the queue.
    store.fetchIncompleteReminders({"tasks"}, [&](auto list) { fetched = std::move(list); });
    ASSERT_TRUE(fetched);
    std::vector<std::string> ids;
    for (const auto& r : *fetched)
        ids.push_back(r.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"tasks/apple.ics", "tasks/banana.ics", "tasks/milk.ics",
                                             "tasks/rent.ics", "tasks/repaired.ics", "tasks/weekly.ics"}));
    auto milk = store.reminder("tasks/milk.ics");
    ASSERT_TRUE(milk);
    // Seconds are part of the comparison. A due time read from a file has second 0, whereas a due
    // date leaves hour, minute and second empty, as for the rent below. An empty hour therefore
    // means a whole day, not midnight.
    EXPECT_EQ(milk->due, (EventStore::DueComponents{2026, 3, 2, 17, 0, 0}));
    EXPECT_EQ(milk->notes, "Oat milk");
    EXPECT_EQ(store.reminder("tasks/rent.ics")->due, (EventStore::DueComponents{2026, 3, 5, {}, {}, {}}));
    // An id is a path below the root. Joined to it without a check, tasks/../../x.ics would climb
    // out of the tasks folder and then out of the root, to a file beside it.
    EXPECT_FALSE(store.reminder("../tasks/milk.ics"));
    EXPECT_FALSE(store.reminder("tasks/../../x.ics"));
    EXPECT_FALSE(store.reminder("work/review.ics"));

    // Snooze: new floating due time and one absolute alarm; the other program's lines stay.
    EventStore::ReminderEdit snooze;
    snooze.id = "tasks/milk.ics";
    snooze.due = EventStore::DueComponents{2026, 3, 2, 10, 10, {}};
    snooze.removeAllAlarms = true;
    // The alarm is an instant, so it is written in UTC: 10:10:30 in Berlin, one hour ahead in
    // winter, becomes 09:10:30Z. The due time above is floating and keeps its 10:10.
    snooze.addAlarms = {local(2026, 3, 2, 10, 10, 30)};
    // save() returns no value on success and a message for the user on failure. An EXPECT_TRUE on
    // its result therefore expects a refusal.
    EXPECT_EQ(store.save(snooze), std::nullopt);
    std::string text = test::readFile(root + "/tasks/milk.ics");
    EXPECT_NE(text.find("DUE:20260302T101000"), std::string::npos) << text;
    EXPECT_NE(text.find("TRIGGER;VALUE=DATE-TIME:20260302T091030Z"), std::string::npos) << text;
    EXPECT_NE(text.find("X-OTHER-PROGRAM-FLAG:keep me"), std::string::npos);
    EXPECT_NE(text.find("CATEGORIES:Errands"), std::string::npos);
    EXPECT_NE(text.find("SEQUENCE:1"), std::string::npos);
    EXPECT_EQ(store.reminder("tasks/milk.ics")->alarms.size(), 1u);

    // A file libical had to repair is never written back.
    const std::string repaired = test::readFile(root + "/tasks/repaired.ics");
    // The same edit object serves three items, with just the id replaced each time.
    EventStore::ReminderEdit done;
    done.id = "tasks/repaired.ics";
    done.completed = true;
    auto refused = store.save(done);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("can't be changed"), std::string::npos) << *refused;
    EXPECT_EQ(test::readFile(root + "/tasks/repaired.ics"), repaired);

    // Completing a repeating to-do moves it to its next occurrence.
    done.id = "tasks/weekly.ics";
    EXPECT_EQ(store.save(done), std::nullopt);
    auto weekly = store.reminder("tasks/weekly.ics");
    ASSERT_TRUE(weekly);
    // The to-do stays open because completing it finishes one occurrence, not the series. Were it
    // marked completed, the coming weeks would vanish from the list of incomplete reminders.
    EXPECT_FALSE(weekly->completed);
    EXPECT_EQ(weekly->due, (EventStore::DueComponents{2026, 3, 2, 9, 0, 0}));
    done.id = "tasks/apple.ics";
    EXPECT_EQ(store.save(done), std::nullopt);
    EXPECT_TRUE(store.reminder("tasks/apple.ics")->completed);

    // A new reminder in a list; none without one.
    EventStore::ReminderEdit add;
    // The edit has no id, which makes save() create an item; listId then says where. An unknown
    // list and one reached through .. are both refused.
    add.title = "Call mum";
    add.listId = "tasks";
    add.due = EventStore::DueComponents{2026, 3, 3, 17, 0, {}};
    add.addAlarms = {local(2026, 3, 3, 17, 0)};
    EXPECT_EQ(store.save(add), std::nullopt);
    add.listId = "nope";
    EXPECT_TRUE(store.save(add));
    add.listId = "../work";
    EXPECT_TRUE(store.save(add));
    // Clearing the first result makes sure the check below looks at a new fetch, not at the list
    // read before the saves.
    fetched.reset();
    store.fetchIncompleteReminders({"tasks"}, [&](auto list) { fetched = std::move(list); });
    // The pointer goes into the vector held by fetched, so fetched must not be assigned or reset
    // until the last use of added at the end of the test.
    const EventStore::Reminder* added = nullptr;
    for (const auto& r : *fetched)
        if (r.title == "Call mum") added = &r;
    ASSERT_TRUE(added);
    EXPECT_EQ(added->due, (EventStore::DueComponents{2026, 3, 3, 17, 0, 0}));
    EXPECT_EQ(added->list.title, "Tasks");
    std::string addedText = test::readFile(root + "/" + added->id);
    EXPECT_NE(addedText.find("DUE:20260303T170000"), std::string::npos) << addedText;
    EXPECT_NE(addedText.find("BEGIN:VALARM"), std::string::npos);

    // Remove deletes the file; a gone item cannot be removed twice.
    EXPECT_EQ(store.remove(added->id), std::nullopt);
    EXPECT_TRUE(store.remove(added->id));
    EXPECT_FALSE(std::filesystem::exists(root + "/" + added->id));
}

TEST_F(VdirEventStoreTest, AccessFollowsTheStoreFolder) {
    // The store is given a path that doesn't exist yet. Until access is requested it reports
    // notDetermined and offers no calendars, rather than an error.
    std::string fresh = test::makeTempDir("fresh") + "/Vanto/Calendars";
    VdirEventStore store(queue, fresh);
    EXPECT_EQ(store.authorizationStatus(Entity::reminder), EventStore::AuthorizationStatus::notDetermined);
    EXPECT_TRUE(store.calendars(Entity::event).empty());
    bool granted = false;
    store.requestFullAccess(Entity::reminder, [&](bool g, std::string) { granted = g; });
    // The callback has run by the time requestFullAccess returns, so the flag can be read straight
    // away.
    EXPECT_TRUE(granted);
    struct stat st {};
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    // The mode keeps the folder to its owner: no bits for the group or for others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The one collection made with the folder shows up under both entities, so a new user has
    // somewhere to put events and reminders.
    ASSERT_EQ(store.calendars(Entity::reminder).size(), 1u);
    EXPECT_EQ(store.calendars(Entity::event).front().title, "Personal");
    ::chmod(fresh.c_str(), 0);
    // Mode 0 doesn't stop the superuser from reading, so the denied state can't be produced in a
    // run as root, as is common in containers. The check is skipped there.
    if (::access(fresh.c_str(), R_OK) != 0) { // root reads everything anyway
        EXPECT_EQ(store.authorizationStatus(Entity::event), EventStore::AuthorizationStatus::denied);
    }
    ::chmod(fresh.c_str(), 0700);
}

TEST_F(VdirEventStoreTest, ChangesOnDiskGiveOneCoalescedNotice) {
    VdirEventStore store(queue, root);
    int notices = 0;
    auto sub = store.onStoreChanged([&] { ++notices; });
    ASSERT_EQ(store.events(local(2026, 3, 2), local(2026, 3, 3), {"home"}).size(), 2u); // starts the watch
    // Five files written back to back make a burst of kernel events. They must end in one notice,
    // since a notice for each event would make listeners read the folder again several times.
    for (int i = 0; i < 5; ++i)
        test::writeFile(root + "/home/extra" + std::to_string(i) + ".ics",
                        "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:x\nBEGIN:VEVENT\nUID:e" + std::to_string(i) +
                            "\nDTSTAMP:20260101T000000Z\nDTSTART:20260302T120000Z\nSUMMARY:Extra\nEND:"
                            "VEVENT\nEND:VCALENDAR\n");
    // The kernel's events arrive on the watcher's thread in real time; the notice then waits for
    // the burst to settle on the virtual clock.
    waitUntil([&] { return notices > 0; });
    EXPECT_EQ(notices, 1);
    // The two events from before plus the five new ones, each at 12:00 UTC on 2 March.
    EXPECT_EQ(store.events(local(2026, 3, 2), local(2026, 3, 3), {"home"}).size(), 7u);
    // A new collection is watched as it appears.
    std::filesystem::create_directory(root + "/later");
    waitUntil([&] { return notices > 1; });
    // The count goes from 1 to 2: the new folder adds one notice, and nothing is left over from
    // the earlier burst.
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(store.calendars(Entity::event).size(), 3u);
}

TEST_F(VdirEventStoreTest, MalformedFilesAreSkippedWithOneLineEach) {
    const std::string good =
        "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:x\nBEGIN:VEVENT\nUID:ok\nDTSTAMP:20260101T000000Z\n"
        "DTSTART:20260302T120000Z\nSUMMARY:Fine\nEND:VEVENT\nEND:VCALENDAR\n";
    // The binary entry gives its length, 21, because a std::string made from a plain literal would
    // stop at the leading NUL and repeat the empty case.
    const std::pair<const char*, std::string> bad[] = {
        {"empty.ics", ""},
        {"binary.ics", std::string("\0\x01\xff\xfe BEGIN:VCALENDAR\0", 21)},
        {"nothing.ics", "BEGIN:VCALENDAR\nVERSION:2.0\nEND:VCALENDAR\n"},
        {"nostart.ics",
         "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:n\nSUMMARY:No start\nEND:VEVENT\nEND:VCALENDAR\n"},
        {"badstart.ics",
         "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:b\nDTSTART:tomorrow\nEND:VEVENT\nEND:VCALENDAR\n"},
        {"truncated.ics", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:t\nDTSTART:2026"},
        {"vcard.ics", "BEGIN:VCARD\nFN:Someone\nEND:VCARD\n"},
    };
    std::string dir = test::makeTempDir("malformed") + "/Calendars";
    test::writeFile(dir + "/cal/good.ics", good);
    for (const auto& [name, text] : bad)
        test::writeFile(dir + "/cal/" + name, text);
    // A repeating rule libical cannot read is dropped (the event is shown once) and the file kept.
    test::writeFile(dir + "/cal/badrule.ics",
                    "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:r\nDTSTART:20260302T080000Z\n"
                    "RRULE:FREQ=SOMETIMES;COUNT=x\nSUMMARY:Odd rule\nEND:VEVENT\nEND:VCALENDAR\n");
    VdirEventStore store(queue, dir);
    auto events = store.events(local(2026, 3, 2), local(2026, 3, 9), {"cal"});
    std::set<std::string> shown;
    for (const auto& e : events)
        shown.insert(e.title.value_or(""));
    EXPECT_TRUE(shown.count("Fine"));
    // A second read of the same folder, to show that a skipped file isn't logged again.
    store.events(local(2026, 3, 2), local(2026, 3, 9), {"cal"});
    // The total alone could hide one file logged twice and another not at all, so the names are
    // gathered in a set as well. An exact total of seven also means that good.ics and badrule.ics
    // left no line.
    std::set<std::string> logged;
    for (const auto& line : log)
        for (const auto& [name, text] : bad)
            if (line.ends_with(std::string("/cal/") + name)) logged.insert(name);
    EXPECT_EQ(log.size(), std::size(bad));
    for (const auto& [name, text] : bad)
        EXPECT_TRUE(logged.count(name)) << name;
    EXPECT_TRUE(shown.count("Odd rule"));
}

TEST_F(VdirEventStoreTest, TwoStoresReadTheSameFolderAtOnce) {
    // The calendar reads on the main thread while the reminders fetch runs on a worker.
    for (int i = 0; i < 150; ++i)
        test::writeFile(root + "/work/many" + std::to_string(i) + ".ics",
                        "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:x\nBEGIN:VEVENT\nUID:m" + std::to_string(i) +
                            "\nDTSTAMP:20260101T000000Z\nDTSTART;TZID=Europe/Berlin:20260302T120000\n"
                            "RRULE:FREQ=WEEKLY\nSUMMARY:Many\nEND:VEVENT\nEND:VCALENDAR\n");
    // Two separate store objects, one for each thread; what they share is the folder and whatever
    // the process holds in common.
    VdirEventStore calendar(queue, root), reminders(queue, root);
    std::size_t todos = 0;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            reminders.fetchIncompleteReminders({"tasks"},
                                               [&](auto list) { todos = list ? list->size() : 0; });
    });
    std::size_t occurrences = 0;
    for (int i = 0; i < 3; ++i)
        occurrences = calendar.events(local(2026, 3, 2), local(2026, 3, 30), {"work"}).size();
    worker.join();
    EXPECT_EQ(todos, 6u);
    // The window takes in 2, 9, 16 and 23 March; 30 March at noon is past its end. That makes 150
    // × 4 = 600, and the fixture's own work events come on top, hence a lower bound.
    EXPECT_GE(occurrences, 600u);
}

TEST(VdirItemFileThreads, FilesInManyZonesParseOnSeveralThreadsAtOnce) {
    // Each zone's first use loads it; threads starting together in different zones meet in those loads.
    struct Case {
        const char* zone;
        int offsetMinutes; // on 15 June 2026
    };
    const std::vector<Case> cases = {
        {"Asia/Tokyo", 540},           {"Asia/Kolkata", 330},       {"America/New_York", -240},
        {"America/Los_Angeles", -420}, {"Australia/Brisbane", 600}, {"Asia/Shanghai", 480},
        {"Africa/Nairobi", 180},       {"America/Sao_Paulo", -180}, {"Asia/Dubai", 240},
        {"Europe/London", 60},         {"America/Chicago", -300},   {"Asia/Singapore", 480},
        {"Pacific/Auckland", 720},     {"Asia/Kathmandu", 345},     {"America/Denver", -360},
        {"Europe/Moscow", 180},        {"Asia/Karachi", 300},       {"Africa/Lagos", 60},
        {"America/Bogota", -300},      {"Europe/Lisbon", 60},
    };
    using namespace std::chrono;
    // The expected start is this instant minus the zone's offset. Noon in Tokyo (540) is 03:00
    // UTC, and noon in New York (-240) is 16:00 UTC. The window of two days either side has room
    // for the whole range of offsets.
    const auto noonUtc = sys_days{year{2026} / 6 / 15} + hours(12);
    std::atomic<bool> go{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            // The threads wait here until the last one has been created. Without the gate, the
            // first thread could have loaded many zones before the others began, and the loads
            // would hardly overlap.
            while (!go.load())
                std::this_thread::yield();
            for (std::size_t k = 0; k < cases.size(); ++k) {
                // With 20 zones and steps of 5, the eight threads start at entries 0, 5, 10, 15
                // and again 0, 5, 10, 15. So first loads of different zones run together, and
                // pairs of threads also meet in the same zone.
                const Case& c = cases[(k + t * 5) % cases.size()];
                auto file = vdir::VdirItemFile::parse(
                    std::string("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:x\nBEGIN:VEVENT\n"
                                "UID:z\nDTSTAMP:20260101T000000Z\nDTSTART;TZID=") +
                    c.zone + ":20260615T120000\nSUMMARY:Noon\nEND:VEVENT\nEND:VCALENDAR\n");
                // If the text doesn't parse, an empty list stands in, and the size check below
                // counts the case as wrong instead of using a missing file.
                const auto& list = file ? file->occurrences(noonUtc - days(2), noonUtc + days(2))
                                        : std::vector<vdir::Occurrence>{};
                if (list.size() != 1 || list[0].start != noonUtc - minutes(c.offsetMinutes)) ++wrong;
            }
        });
    go = true;
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(VdirEventStoreTest, ATimeZoneChangeReadsDatesAndFloatingTimesAgain) {
    test::writeFile(
        root + "/home/fair.ics",
        "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:x\nBEGIN:VEVENT\nUID:fair\nDTSTAMP:20260101T000000Z\n"
        "DTSTART;VALUE=DATE:20260310\nSUMMARY:Fair\nEND:VEVENT\nBEGIN:VEVENT\nUID:walk\n"
        "DTSTAMP:20260101T000000Z\nDTSTART:20260309T080000\nDTEND:20260309T090000\nRRULE:FREQ=DAILY;COUNT=3\n"
        "EXDATE:20260310T080000\nSUMMARY:Walk\nEND:VEVENT\nEND:VCALENDAR\n");
    // One store lives through the zone change, so whatever it keeps from the first read has to
    // give way to the new zone.
    VdirEventStore store(queue, root);
    auto titled = [](const std::vector<EventStore::Event>& events, const std::string& title) {
        std::vector<EventStore::Event> out;
        for (const auto& e : events)
            if (e.title == title) out.push_back(e);
        return out;
    };
    auto berlin = store.events(local(2026, 3, 9), local(2026, 3, 12), {"home"});
    ASSERT_EQ(titled(berlin, "Fair").size(), 1u);
    EXPECT_EQ(titled(berlin, "Fair")[0].start, local(2026, 3, 10));
    // Three daily walks, less the one excluded on 10 March.
    EXPECT_EQ(titled(berlin, "Walk").size(), 2u);
    // The user flies to New York: the fair is still on 10 March there, all day, and the walk
    // excluded on 10 March stays excluded.
    test::LocalTimeZone newYork{"America/New_York"};
    auto there = store.events(local(2026, 3, 9), local(2026, 3, 12), {"home"});
    ASSERT_EQ(titled(there, "Fair").size(), 1u);
    EXPECT_EQ(titled(there, "Fair")[0].start, local(2026, 3, 10));
    EXPECT_EQ(titled(there, "Fair")[0].end, local(2026, 3, 11));
    auto walks = titled(there, "Walk");
    ASSERT_EQ(walks.size(), 2u);
    // A floating 08:00 means 08:00 wherever the user is: 07:00 UTC in Berlin, 12:00 UTC in New
    // York.
    EXPECT_EQ(walks[0].start, local(2026, 3, 9, 8, 0));
    EXPECT_EQ(walks[1].start, local(2026, 3, 11, 8, 0));
}

TEST_F(VdirEventStoreTest, AnEventWithoutAReadableStartIsLeftOutAlone) {
    // One file mixes a good event, one with no start, one in the year 2300 and a to-do. The date
    // in 2300 is past April 2262, the last that a signed 64-bit count of nanoseconds since 1970
    // can hold, which is how libstdc++ keeps system_clock times.
    test::writeFile(
        root + "/work/mixed.ics",
        "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:x\nBEGIN:VEVENT\nUID:good\nDTSTAMP:20260101T000000Z\n"
        "DTSTART:20260302T120000Z\nSUMMARY:Lunch\nEND:VEVENT\nBEGIN:VEVENT\nUID:nostart\n"
        "DTSTAMP:20260101T000000Z\nSUMMARY:Lost\nEND:VEVENT\nBEGIN:VEVENT\nUID:far\n"
        "DTSTAMP:20260101T000000Z\nDTSTART:23000302T120000Z\nSUMMARY:Far\nEND:VEVENT\n"
        "BEGIN:VTODO\nUID:todo\nDTSTAMP:20260101T000000Z\nSUMMARY:Still here\nEND:VTODO\nEND:VCALENDAR\n");
    VdirEventStore store(queue, root);
    std::set<std::string> titles;
    for (const auto& e : store.events(local(2026, 3, 2), local(2026, 3, 3), {"work"}))
        titles.insert(*e.title);
    EXPECT_TRUE(titles.count("Lunch"));
    EXPECT_FALSE(titles.count("Lost"));
    EXPECT_FALSE(titles.count("Far"));
    // A file with several items needs the UID after its path to tell them apart. A file with one
    // item goes by its path alone, like tasks/milk.ics.
    EXPECT_EQ(store.reminder("work/mixed.ics/todo")->title, "Still here");
    // Leaving out single events isn't the same as skipping the file, so no line about it is
    // expected.
    for (const auto& line : log)
        EXPECT_EQ(line.find("mixed.ics"), std::string::npos) << line;
}

TEST_F(VdirEventStoreTest, ASkippedFileIsLoggedOnceWithItsReason) {
    // A valid calendar past the size limit: two stores (the two services) read the same folder.
    std::string big = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:x\n";
    const std::string event = "BEGIN:VEVENT\nUID:u\nDTSTAMP:20260101T000000Z\nDTSTART:20260302T120000Z\n"
                              "SUMMARY:Padding padding padding padding padding padding\nEND:VEVENT\n";
    // Repeats a valid event until the text passes 17 MiB, so size is the one reason to refuse the
    // file.
    while (big.size() < 17u * 1024 * 1024)
        big += event;
    test::writeFile(root + "/home/export.ics", big + "END:VCALENDAR\n");
    VdirEventStore calendar(queue, root), reminders(queue, root);
    calendar.events(local(2026, 3, 2), local(2026, 3, 3), {"home"});
    reminders.calendars(Entity::reminder);
    calendar.calendars(Entity::event);
    std::vector<std::string> lines;
    for (const auto& line : log)
        if (line.find("export.ics") != std::string::npos) lines.push_back(line);
    // Both stores meet the file, over three calls, yet one line is expected. The memory of what
    // was logged must therefore reach across stores, not sit in each of them.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("larger than 16 MB"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("could not be read"), std::string::npos) << lines[0];
}

TEST_F(VdirEventStoreTest, OnlyCollectionsThatHoldToDosAreLists) {
    // Sorted before "tasks": an empty calendar a sync tool made, and an empty list that says it is one.
    std::filesystem::create_directory(root + "/aaa-empty");
    // The components file states what the collection holds, which settles the matter where there
    // are no items to judge by. An empty folder without it counts as a calendar for events.
    test::writeFile(root + "/aab-list/components", "VTODO\n");
    VdirEventStore store(queue, root);
    std::vector<std::string> lists, calendars;
    for (const auto& c : store.calendars(Entity::reminder))
        lists.push_back(c.id);
    for (const auto& c : store.calendars(Entity::event))
        calendars.push_back(c.id);
    EXPECT_EQ(lists, (std::vector<std::string>{"aab-list", "tasks"}));
    EXPECT_EQ(calendars, (std::vector<std::string>{"aaa-empty", "home", "work"}));
    // The list the store makes on its first access is both.
    std::string fresh = test::makeTempDir("fresh") + "/Calendars";
    VdirEventStore made(queue, fresh);
    made.requestFullAccess(Entity::reminder, [](bool, std::string) {});
    EXPECT_EQ(made.defaultListForNewReminders()->id, "personal");
    EXPECT_EQ(made.calendars(Entity::event).size(), 1u);
}

TEST_F(VdirEventStoreTest, AStoreFolderMadeLaterIsNoticed) {
    // The calendar's store asks for access and so makes the folder; the reminders' store, started
    // before, hears of it.
    std::string later = test::makeTempDir("later") + "/Vanto/Calendars";
    VdirEventStore calendar(queue, later), reminders(queue, later);
    int notices = 0;
    auto sub = reminders.onStoreChanged([&] { ++notices; });
    EXPECT_EQ(reminders.authorizationStatus(Entity::reminder),
              EventStore::AuthorizationStatus::notDetermined);
    calendar.requestFullAccess(Entity::event, [](bool, std::string) {});
    waitUntil([&] { return notices > 0; });
    // The folder and its first collection appear in separate steps, which may or may not settle
    // into one notice, so the exact count is left open.
    EXPECT_GE(notices, 1);
    EXPECT_EQ(reminders.calendars(Entity::reminder).size(), 1u);
    // Its collections are watched from then on.
    const int before = notices;
    // This write lands in a collection that didn't exist when the reminders' store began to watch.
    // A notice for it shows that the watch grew to take in the new folders.
    test::writeFile(later + "/personal/new.ics",
                    "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:x\nBEGIN:VTODO\nUID:n\nDTSTAMP:20260101T000000Z\n"
                    "SUMMARY:New\nEND:VTODO\nEND:VCALENDAR\n");
    waitUntil([&] { return notices > before; });
    EXPECT_GT(notices, before);
}
