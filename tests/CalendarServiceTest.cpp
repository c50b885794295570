/*
 * Tests CalendarService on its own, once over a copy of a vdir folder and otherwise over a fake
 * event store. The service reads its settings through callbacks, so the tests change a plain
 * struct and call reload() to see the effect on events, calendars and agenda. Moving the fake
 * queue's clock drives the 30-second check, which announces coming meetings and notices a new time
 * zone. The last part of the path, opening a meeting's link, is checked with an opener that
 * records what it is given.
 */
#include <gtest/gtest.h>

#include "Core/LocalCalendar.h"
#include "Core/Log.h"
#include "Linux/VdirEventStore.h"
#include "LocalTimeZone.h"
#include "Model/Services/CalendarService.h"
#include "Ports/UrlOpener.h"
#include "VdirFixture.h"
#include "fakes/FakeEventStore.h"
#include "fakes/FakeMainQueue.h"

using namespace vanto;
using namespace std::chrono_literals;
using test::local;
using TimePoint = std::chrono::system_clock::time_point;

namespace {

struct Values {
    bool enabled = true;
    std::set<std::string> hidden;
    int days = 2;
    bool headsUp = true;
};

// The callbacks hold a reference, not a copy: a later change to the struct is seen the next time
// the service asks. The struct must therefore outlive the service.
CalendarService::Settings settingsOf(Values& v) {
    return {[&v] { return v.enabled; }, [&v] { return v.hidden; }, [&v] { return v.days; },
            [&v] { return v.headsUp; }};
}

// Keeps the order of the events, so comparing titles also checks the sorting.
std::vector<std::string> titles(const std::vector<CalendarEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events)
        out.push_back(e.title);
    return out;
}

// For an all-day event the end is the midnight after its last day: a holiday on 3 March runs from
// the 3rd to the 4th.
EventStore::Event timed(const std::string& id, const std::string& title, TimePoint start, TimePoint end,
                        bool allDay = false) {
    EventStore::Event e;
    e.eventIdentifier = id;
    e.title = title;
    e.start = start;
    e.end = end;
    e.allDay = allDay;
    e.calendar = {"cal", "Calendar", std::nullopt};
    return e;
}

// Claims an application for the listed schemes and records each opened address. With schemes left
// empty it acts like a machine that has no meeting application.
struct RecordingOpener : UrlOpener {
    std::set<std::string> schemes;
    std::vector<std::string> opened;
    bool available() const override { return true; }
    bool hasApplicationFor(const std::string& url) override {
        return schemes.count(url.substr(0, url.find(':')));
    }
    bool open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

class CalendarServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops log lines during a test. The sink is not part of the fixture, so TearDown has to
        // reset it or later tests would stay silent too.
        Log::setSink([](const std::string&) {});
    }
    void TearDown() override { Log::setSink({}); }
    // Must come before the queue: its start time is computed with local(), which needs the Berlin
    // zone in force.
    test::LocalTimeZone zone{"Europe/Berlin"};
    test::FakeMainQueue queue{local(2026, 3, 2, 10, 0)}; // a Monday
    Values values;
};

} // namespace

TEST_F(CalendarServiceTest, ReadsTheFixtureStoreFromTheStartOfToday) {
    VdirEventStore store(queue, test::copyVdirFixture());
    CalendarService service(queue, store, settingsOf(values));
    // Set after the service was built, which still works because the value is asked for when it
    // loads.
    values.days = 0; // fewer than two days reads two
    service.start();
    EXPECT_EQ(service.access(), CalendarService::Access::granted);
    ASSERT_EQ(service.calendars().size(), 2u);
    EXPECT_EQ(service.calendars()[0].title, "Home");
    EXPECT_EQ(service.calendars()[0].color, Color::systemBlue());
    // All-day first, then by start; the cancelled event and the cancelled occurrence are left out;
    // the moved occurrence appears once, in its new place; an event without a title is Untitled.
    EXPECT_EQ(titles(service.events()),
              (std::vector<std::string>{"Sam's birthday", "Offsite", "Standup", "Design review", "Untitled",
                                        "Standup (moved)"}));
    const auto& events = service.events();
    // An id is the path of the file plus the start of the occurrence in seconds. All standups come
    // from one file, so the start is what tells them apart; the moved one carries its new time,
    // 11:00 on 3 March.
    EXPECT_EQ(events[2].id, "work/standup.ics" + LocalCalendar::secondsText(local(2026, 3, 2, 9, 30)));
    EXPECT_EQ(events[5].id, "work/standup.ics" + LocalCalendar::secondsText(local(2026, 3, 3, 11, 0)));
    EXPECT_EQ(events[2].joinURL, "https://us02web.zoom.us/j/123456?pwd=secret");
    EXPECT_EQ(events[3].joinURL, "https://meet.google.com/abc-defg-hij"); // the location before the notes
    EXPECT_EQ(events[3].calendarName, "Work");
    EXPECT_EQ(events[3].color, Color::rgb(0xFF, 0x3B, 0x30));
    EXPECT_EQ(events[4].location, "Trattoria");
    EXPECT_EQ(events[4].joinURL, std::nullopt);

    // A week: the repeating standup's later occurrences, each with its own id.
    values.days = 7;
    service.reload();
    std::vector<std::string> standupIds;
    for (const auto& e : service.events())
        if (e.title == "Standup") standupIds.push_back(e.id);
    EXPECT_EQ(standupIds.size(), 4u); // 2, 6, 7 and 8 March (3 moved, 4 excluded, 5 cancelled)
    // A set drops duplicates, so the same size means that all four ids differ.
    EXPECT_EQ(std::set<std::string>(standupIds.begin(), standupIds.end()).size(), 4u);

    values.hidden = {"work"};
    service.reload();
    EXPECT_EQ(titles(service.events()), (std::vector<std::string>{"Sam's birthday", "Untitled"}));
    values.hidden = {"work", "home"};
    service.reload();
    EXPECT_TRUE(service.events().empty());
    // Hiding filters the events but not the list of calendars, so a hidden one can still be found
    // there.
    EXPECT_EQ(service.calendars().size(), 2u);
    // The filter is cleared before switching off, so the empty result comes from the enabled flag.
    values.hidden.clear();
    values.enabled = false;
    service.reload();
    EXPECT_TRUE(service.events().empty());
}

TEST_F(CalendarServiceTest, AgendaGroupsByDayWithTodayAlwaysFirst) {
    test::FakeEventStore store;
    store.eventCalendars = {{"cal", "Calendar", std::nullopt}};
    CalendarService service(queue, store, settingsOf(values));
    const TimePoint now = queue.now();
    // Before anything is loaded the agenda still holds today, with no events.
    EXPECT_EQ(service.agenda(now), (std::vector<CalendarService::AgendaDay>{{local(2026, 3, 2), {}}}));

    // Three days are loaded, but the agenda ends up with two entries: 4 March has no event and
    // gets none.
    values.days = 3;
    // Stored out of order on purpose. An event ending exactly now counts as over, one begun
    // yesterday and still running belongs to today, and the holiday, stored last, must lead its
    // day.
    store.storedEvents = {
        {timed("a", "Ended now", local(2026, 3, 2, 9, 0), now), "cal"},
        {timed("b", "Since yesterday", local(2026, 3, 1, 20, 0), now + 1h), "cal"},
        {timed("c", "Tomorrow", local(2026, 3, 3, 9, 0), local(2026, 3, 3, 10, 0)), "cal"},
        {timed("d", "Later today", local(2026, 3, 2, 15, 0), local(2026, 3, 2, 16, 0)), "cal"},
        {timed("e", "Holiday", local(2026, 3, 3), local(2026, 3, 4), true), "cal"},
    };
    service.reload();
    auto agenda = service.agenda(now);
    ASSERT_EQ(agenda.size(), 2u);
    EXPECT_EQ(agenda[0].day, local(2026, 3, 2));
    EXPECT_EQ(titles(agenda[0].events), (std::vector<std::string>{"Since yesterday", "Later today"}));
    EXPECT_EQ(agenda[1].day, local(2026, 3, 3));
    EXPECT_EQ(titles(agenda[1].events), (std::vector<std::string>{"Holiday", "Tomorrow"}));
    // The window starts at midnight and spans calendar days.
    EXPECT_EQ(store.windows.back(), std::make_pair(local(2026, 3, 2), local(2026, 3, 5)));
}

TEST_F(CalendarServiceTest, MeetingHeadsUpOncePerEventOnTheClock) {
    test::FakeEventStore store;
    store.eventCalendars = {{"cal", "Calendar", std::nullopt}};
    const TimePoint t0 = queue.now();
    // The events sit around the limits of the notice. At the first check, 30 s on, 120 s ahead is
    // near enough, 121 s is not, and a start 60 s ago is too late.
    store.storedEvents = {
        {timed("a", "In 150 s", t0 + 150s, t0 + 1h), "cal"},
        {timed("b", "In 151 s", t0 + 151s, t0 + 1h), "cal"},
        {timed("c", "Began 30 s ago", t0 - 30s, t0 + 1h), "cal"},
        {timed("d", "All day", local(2026, 3, 2), local(2026, 3, 3), true), "cal"},
    };
    CalendarService service(queue, store, settingsOf(values));
    std::vector<std::string> announced;
    service.onSoon = [&](const CalendarEvent& e) { announced.push_back(e.title); };
    service.start();
    service.start(); // only reloads
    // The second start() must not subscribe again, or each change of the store would be handled
    // twice.
    EXPECT_EQ(store.subscriberCount(), 1u);

    queue.advance(30s); // a: 120 s ahead; b: 121 s; c: began 60 s ago
    EXPECT_EQ(announced, (std::vector<std::string>{"In 150 s"}));
    // The second event is now 91 s ahead and gets its notice; the first one is still ahead too but
    // is not repeated.
    queue.advance(30s);
    EXPECT_EQ(announced, (std::vector<std::string>{"In 150 s", "In 151 s"}));
    store.fireChanged(); // a reload keeps the ids, so nothing is announced twice
    // Four more checks run, and both events pass their start without another notice.
    queue.advance(120s);
    EXPECT_EQ(announced.size(), 2u);

    // With the heads-up off the check still signals every 30 s but announces nothing.
    values.headsUp = false;
    store.storedEvents.push_back({timed("e", "Soon", queue.now() + 150s, queue.now() + 1h), "cal"});
    service.reload();
    auto before = service.willChange();
    queue.advance(90s);
    // willChange() gives a running count of signals: 90 s hold three checks of 30 s each.
    EXPECT_EQ(service.willChange(), before + 3);
    EXPECT_EQ(announced.size(), 2u);
    values.headsUp = true;
    // The event is now 30 s ahead. It came into range while notices were off, and had it been
    // marked as announced then, it would be lost here.
    queue.advance(30s); // not recorded while off: it is announced now
    EXPECT_EQ(announced.back(), "Soon");
}

TEST_F(CalendarServiceTest, AccessRequestAndMissingPermission) {
    test::FakeEventStore store;
    store.status = EventStore::AuthorizationStatus::notDetermined;
    store.eventCalendars = {{"cal", "Calendar", std::nullopt}};
    store.storedEvents = {{timed("a", "A", queue.now(), queue.now() + 1h), "cal"}};
    CalendarService service(queue, store, settingsOf(values));
    // While the permission is undecided, a reload reads no events and leaves the access unknown.
    service.reload();
    EXPECT_EQ(service.access(), CalendarService::Access::unknown);
    EXPECT_TRUE(service.events().empty());
    // No reload() follows in the test: the granted request has to load the events by itself.
    service.requestAccess();
    queue.runUntilIdle();
    EXPECT_EQ(service.access(), CalendarService::Access::granted);
    EXPECT_EQ(service.events().size(), 1u);
    // The three refusals all read as denied. Write-only access is among them because it does not
    // allow reading events.
    for (auto [status, access] :
         {std::pair{EventStore::AuthorizationStatus::restricted, CalendarService::Access::denied},
          {EventStore::AuthorizationStatus::writeOnly, CalendarService::Access::denied},
          {EventStore::AuthorizationStatus::denied, CalendarService::Access::denied}}) {
        store.status = status;
        service.reload();
        EXPECT_EQ(service.access(), access);
        EXPECT_TRUE(service.events().empty());
        EXPECT_EQ(service.calendars().size(), 1u); // kept from the last reload
    }
}

TEST_F(CalendarServiceTest, JoinPrefersTheApplicationLink) {
    RecordingOpener opener;
    CalendarEvent e;
    // Without a link, join does nothing.
    e.join(opener);
    EXPECT_TRUE(opener.opened.empty());
    e.joinURL = "https://zoom.us/j/42?pwd=x";
    e.join(opener);
    // With an application for this scheme the web address is rewritten: the number after /j/
    // becomes confno=42 and the password is carried over. The call before, with no such
    // application, opened the web address unchanged.
    opener.schemes = {"zoommtg"};
    e.join(opener);
    EXPECT_EQ(opener.opened,
              (std::vector<std::string>{"https://zoom.us/j/42?pwd=x",
                                        "zoommtg://zoom.us/join?action=join&confno=42&pwd=x"}));
}

TEST_F(CalendarServiceTest, AChangeOfTimeZoneReloadsEvenWhenTheDayStartsAtTheSameInstant) {
    test::FakeEventStore store;
    store.eventCalendars = {{"cal", "Calendar", std::nullopt}};
    CalendarService service(queue, store, settingsOf(values));
    service.start();
    // start() has already loaded once, so the checks count from here.
    const int before = store.eventsCalls;
    queue.advance(30s);
    EXPECT_EQ(store.eventsCalls, before); // nothing changed
    // Berlin and Lagos are both an hour ahead of UTC in March, so the day starts at the same
    // instant in both; all-day events of the summer still move.
    test::LocalTimeZone lagos{"Africa/Lagos"};
    // Nothing tells the service about the new zone; its next 30-second check has to find it.
    queue.advance(30s);
    EXPECT_EQ(store.eventsCalls, before + 1);
    // The new zone is remembered after that one reload, so the following check must leave the
    // count alone.
    queue.advance(30s);
    EXPECT_EQ(store.eventsCalls, before + 1);
}
