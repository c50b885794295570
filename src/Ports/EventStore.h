#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Core/Color.h"
#include "Core/Published.h"

namespace vanto {

// The user's calendars and reminder lists: events of chosen calendars in a date range (repeating
// events expanded into their occurrences), incomplete reminders, and the edits the task commands
// make. Each service keeps its own store.
//
// Failure: without access the store reports no calendars and no items; a failed save or removal
// returns its reason as text; a file the store cannot read is left out (and never rewritten).
class EventStore {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    enum class Entity { event, reminder };
    // The permission as the platform reports it; the services map it to their own Access.
    enum class AuthorizationStatus : int {
        notDetermined = 0,
        restricted = 1,
        denied = 2,
        fullAccess = 3,
        writeOnly = 4
    };
    enum class EventStatus : int { none = 0, confirmed = 1, tentative = 2, cancelled = 3 };

    // A calendar or a reminder list.
    struct Calendar {
        std::string id;
        std::string title;
        std::optional<Color> color;
        friend bool operator==(const Calendar&, const Calendar&) = default;
    };

    // One occurrence of an event.
    struct Event {
        std::optional<std::string> eventIdentifier; // shared by the occurrences of a repeating event
        std::optional<std::string> title;
        TimePoint start;
        TimePoint end;
        bool allDay = false;
        EventStatus status = EventStatus::none;
        Calendar calendar;
        std::optional<std::string> location;
        std::optional<std::string> url;
        std::optional<std::string> notes;
    };

    // A due date as calendar fields: a day, or a day with a time of day. Fields without a time zone
    // mean the local wall clock wherever the user is.
    struct DueComponents {
        int year = 0;
        int month = 0;
        int day = 0;
        std::optional<int> hour;
        std::optional<int> minute;
        std::optional<int> second;
        friend bool operator==(const DueComponents&, const DueComponents&) = default;
    };

    struct Reminder {
        std::string id; // the calendar-item identifier
        std::optional<std::string> title;
        std::optional<DueComponents> due;
        Calendar list;
        std::optional<std::string> notes;
        std::optional<std::string> url;
        std::vector<TimePoint> alarms; // absolute alarm times
        bool completed = false;
    };

    // The changes one save makes to a reminder; fields left empty stay as stored.
    struct ReminderEdit {
        std::string id;                    // empty: a new reminder
        std::optional<std::string> title;  // a new reminder's title
        std::optional<std::string> listId; // the list of a new reminder
        std::optional<std::optional<DueComponents>> due;
        bool removeAllAlarms = false;
        std::vector<TimePoint> addAlarms;
        std::optional<bool> completed;
    };

    virtual ~EventStore() = default;

    // Whether there is a store to ask at all (a backend that cannot run here says no).
    virtual bool available() const = 0;

    virtual AuthorizationStatus authorizationStatus(Entity entity) = 0;
    // Asks for full access; `done` may run on any thread.
    virtual void requestFullAccess(Entity entity,
                                   std::function<void(bool granted, std::string error)> done) = 0;

    // Every calendar (events) or list (reminders), in the store's order.
    virtual std::vector<Calendar> calendars(Entity entity) = 0;
    // The occurrences of those calendars that overlap [from, to), cancelled ones included.
    virtual std::vector<Event> events(TimePoint from, TimePoint to,
                                      const std::vector<std::string>& calendarIds) = 0;

    // The incomplete reminders of those lists, read off the main thread; `done` runs on that
    // thread with none when the store could not be read.
    virtual void fetchIncompleteReminders(const std::vector<std::string>& listIds,
                                          std::function<void(std::optional<std::vector<Reminder>>)> done) = 0;
    // The list new reminders go to when none is chosen.
    virtual std::optional<Calendar> defaultListForNewReminders() = 0;
    // The reminder with that identifier; none when it is gone or is not a reminder.
    virtual std::optional<Reminder> reminder(const std::string& id) = 0;
    // Saves and commits; the reason on failure.
    virtual std::optional<std::string> save(const ReminderEdit& edit) = 0;
    virtual std::optional<std::string> remove(const std::string& id) = 0;

    // Called on the main thread after the stored data changed (by anyone, this store included).
    [[nodiscard]] virtual Subscription onStoreChanged(std::function<void()> fn) = 0;
};

} // namespace vanto
