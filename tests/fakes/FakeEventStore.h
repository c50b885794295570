/*
 * Queries filter the stored events and reminders, and edits change the stored reminders directly,
 * so a later fetch sees what an earlier save did. Callbacks run inside the call itself, except for
 * reminder fetches while holdFetches is set, which queue until releaseFetches. Changing the data
 * tells no subscriber; the test does that through fireChanged. Calls are recorded before any
 * preset failure is returned, so failed attempts are counted too.
 */
#pragma once

#include <algorithm>
#include <deque>
#include <map>

#include "Core/ListenerList.h"
#include "Ports/EventStore.h"

namespace vanto::test {

// An event store held in memory. Tests set the permission, the calendars, lists, occurrences and
// reminders, fire the change notice, hold fetches back, and make saves or removals fail.
class FakeEventStore final : public EventStore {
public:
    ~FakeEventStore() override;
    struct StoredEvent {
        Event event;
        std::string calendarId;
    };

    AuthorizationStatus status = AuthorizationStatus::fullAccess;
    bool grantOnRequest = true;
    std::vector<Calendar> eventCalendars;
    std::vector<Calendar> reminderLists;
    std::vector<StoredEvent> storedEvents;
    std::vector<Reminder> storedReminders; // completed ones stay, marked
    std::optional<Calendar> defaultList;
    // While set, save returns this text as its error and leaves the stored reminders as they were.
    std::optional<std::string> failSave;
    std::optional<std::string> failRemove;
    bool holdFetches = false;

    int eventsCalls = 0;
    int fetchCount = 0;
    int accessRequests = 0;
    std::vector<std::pair<TimePoint, TimePoint>> windows;
    std::vector<ReminderEdit> saves;
    std::vector<std::string> removals;

    bool available() const override { return true; }
    AuthorizationStatus authorizationStatus(Entity) override { return status; }
    // done runs before this returns. A refusal leaves status at whatever the test had set; it does
    // not turn into denied by itself.
    void requestFullAccess(Entity, std::function<void(bool, std::string)> done) override {
        ++accessRequests;
        if (grantOnRequest) status = AuthorizationStatus::fullAccess;
        done(grantOnRequest, "");
    }
    std::vector<Calendar> calendars(Entity entity) override {
        return entity == Entity::event ? eventCalendars : reminderLists;
    }
    std::vector<Event> events(TimePoint from, TimePoint to, const std::vector<std::string>& ids) override {
        ++eventsCalls;
        windows.emplace_back(from, to);
        std::vector<Event> out;
        for (const auto& s : storedEvents) {
            if (std::find(ids.begin(), ids.end(), s.calendarId) == ids.end()) continue;
            // An event counts when it overlaps the window, and touching an edge is not enough. For
            // a window from 10 to 11, an event from 9 to 10 is left out because its end is not
            // after 10, while one from 9 to 10:30 is returned whole.
            if (s.event.start < to && s.event.end > from) out.push_back(s.event);
        }
        return out;
    }
    void fetchIncompleteReminders(const std::vector<std::string>& listIds,
                                  std::function<void(std::optional<std::vector<Reminder>>)> done) override {
        ++fetchCount;
        std::vector<Reminder> out;
        for (const auto& r : storedReminders)
            if (!r.completed && std::find(listIds.begin(), listIds.end(), r.list.id) != listIds.end())
                out.push_back(r);
        // The result is already computed and is copied into the held call, so reminders changed
        // between the fetch and its release do not show up in it. This lets a test deliver a stale
        // answer.
        if (holdFetches)
            m_held.push_back([done, out] { done(out); });
        else
            done(out);
    }
    // Delivers the fetches held back, oldest first, as of when they were asked. Returns how many.
    int releaseFetches() {
        int n = 0;
        while (!m_held.empty()) {
            auto fn = std::move(m_held.front());
            // Taken off the queue before it runs, so a callback may fetch again. If holdFetches is
            // still set, that new fetch joins the end of the queue and is delivered and counted by
            // this same loop.
            m_held.pop_front();
            fn();
            ++n;
        }
        return n;
    }
    std::optional<Calendar> defaultListForNewReminders() override { return defaultList; }
    std::optional<Reminder> reminder(const std::string& id) override {
        for (const auto& r : storedReminders)
            if (r.id == id) return r;
        return std::nullopt;
    }
    std::optional<std::string> save(const ReminderEdit& edit) override {
        saves.push_back(edit);
        if (failSave) return failSave;
        if (edit.id.empty()) {
            Reminder r;
            // The number is the count of all saves so far, including edits and failed ones: if two
            // saves came before, this reminder becomes "new-3".
            r.id = "new-" + std::to_string(saves.size());
            r.title = edit.title;
            for (const auto& l : reminderLists)
                if (edit.listId && l.id == *edit.listId) r.list = l;
            if (edit.due) r.due = *edit.due;
            r.alarms = edit.addAlarms;
            storedReminders.push_back(r);
            return std::nullopt;
        }
        for (auto& r : storedReminders) {
            if (r.id != edit.id) continue;
            if (edit.due) r.due = *edit.due;
            // Clearing comes before adding, so an edit that asks for both replaces the alarms. The
            // other way round, the new alarms would be lost as well.
            if (edit.removeAllAlarms) r.alarms.clear();
            r.alarms.insert(r.alarms.end(), edit.addAlarms.begin(), edit.addAlarms.end());
            if (edit.completed) r.completed = *edit.completed;
        }
        return std::nullopt;
    }
    std::optional<std::string> remove(const std::string& id) override {
        removals.push_back(id);
        if (failRemove) return failRemove;
        // An id that matches nothing removes nothing and still returns no error.
        std::erase_if(storedReminders, [&](const Reminder& r) { return r.id == id; });
        return std::nullopt;
    }

    Subscription onStoreChanged(std::function<void()> fn) override {
        return m_subscribers.add(std::move(fn));
    }
    void fireChanged() { m_subscribers.notify(); }
    std::size_t subscriberCount() const { return m_subscribers.size(); }

private:
    std::deque<std::function<void()>> m_held;
    ListenerList<> m_subscribers;
};

} // namespace vanto::test
