#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Ports/EventStore.h"

typedef struct icalcomponent_impl icalcomponent;
struct icalrecurrencetype;

namespace vanto::vdir {

using TimePoint = std::chrono::system_clock::time_point;

// One occurrence of an event of a file, before it is tied to its calendar.
struct Occurrence {
    std::optional<std::string> title;
    TimePoint start;
    TimePoint end;
    bool allDay = false;
    EventStore::EventStatus status = EventStore::EventStatus::none;
    std::optional<std::string> location;
    std::optional<std::string> url;
    std::optional<std::string> notes;
    std::string uid; // tells apart the items of a file that holds several
};

// One .ics file of a collection, parsed once and kept while the file is unchanged. Not thread-safe:
// the store guards it.
class ItemFile {
public:
    // None when the text is not an iCalendar object holding events or to-dos that can be read.
    static std::unique_ptr<ItemFile> parse(const std::string& text);
    ~ItemFile();
    ItemFile(const ItemFile&) = delete;
    ItemFile& operator=(const ItemFile&) = delete;

    bool hasEvents() const { return !m_events.empty(); }
    bool hasTodos() const { return m_hasTodos; }
    // Whether libical read every property; a file it had to repair must never be written back.
    bool clean() const { return m_clean; }
    // The distinct UIDs of the file's events and to-dos, in file order.
    const std::vector<std::string>& uids() const { return m_uids; }

    // The occurrences that overlap [from, to), with moved occurrences in their new place and
    // cancelled ones kept (marked). The result of the last window is remembered.
    const std::vector<Occurrence>& occurrences(TimePoint from, TimePoint to) const;
    bool remembers(TimePoint from, TimePoint to) const {
        return m_window && m_window->first == from && m_window->second == to;
    }

    // The incomplete to-dos (uid, reminder fields; id and list left for the store to fill in).
    std::vector<std::pair<std::string, EventStore::Reminder>> incompleteTodos() const;
    // Every to-do (completed ones included) by uid.
    std::optional<EventStore::Reminder> todo(const std::string& uid) const;

    icalcomponent* root() const { return m_root; }
    // The text it was read from: edits are written into it, so what they do not change stays as it was.
    const std::string& text() const { return m_text; }

private:
    ItemFile() = default;
    icalcomponent* m_root = nullptr;
    std::string m_text;
    bool m_clean = true;
    bool m_hasTodos = false;
    std::vector<std::string> m_uids;
    struct Event;
    static bool endsBefore(const icalrecurrencetype& rule, const Event& e, TimePoint limit);
    std::vector<std::shared_ptr<Event>> m_events;
    mutable std::optional<std::pair<TimePoint, TimePoint>> m_window;
    mutable std::vector<Occurrence> m_windowResult;
};

// Reads a date or date-time property of a component as an instant; dates and floating times are
// local wall-clock times.
std::optional<TimePoint> instantOf(icalcomponent* comp, int propertyKind);

// Applies the edit to the to-do of that uid in a file's VCALENDAR (read from `text`), returning the
// text to write, or the reason it cannot be written. Lines the edit does not change stay as written.
struct EditResult {
    std::string text;
    std::string error;
};
EditResult applyEdit(const std::string& text, icalcomponent* root, const std::string& uid,
                     const EventStore::ReminderEdit& edit, TimePoint now);
// A new VCALENDAR with one to-do of that uid and the edit applied.
EditResult newTodo(const std::string& uid, const EventStore::ReminderEdit& edit, TimePoint now);
// The file's text without the components of that uid, every other line as written.
EditResult withoutUid(const std::string& text, const std::string& uid);

} // namespace vanto::vdir
