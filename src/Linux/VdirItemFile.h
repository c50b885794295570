#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Ports/EventStore.h"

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

// One .ics file of a collection, read once and kept while the file is unchanged. A store holds
// thousands of them, so what is kept is what the store answers with, not libical's tree of the file
// (more than ten times the size of the file): the events' fields, the to-dos as read, and for a file with a
// repeating event its text, read again whenever a new window is expanded. Writes never start from
// this: they read the file afresh. Not thread-safe: the store guards it.
class VdirItemFile {
    // Only parse makes one; the constructor is public for make_shared, which keeps the file and its
    // count in one allocation.
    struct Made {
        explicit Made() = default;
    };

public:
    // None when the text is not an iCalendar object holding events or to-dos that can be read.
    static std::shared_ptr<VdirItemFile> parse(const std::string& text);
    explicit VdirItemFile(Made) {}
    VdirItemFile(const VdirItemFile&) = delete;
    VdirItemFile& operator=(const VdirItemFile&) = delete;

    bool hasEvents() const { return m_hasEvents; }
    bool hasTodos() const { return m_hasTodos; }
    // Whether libical read every property; a file it had to repair must never be written back.
    bool clean() const { return m_clean; }
    // The distinct UIDs of the file's events and to-dos, in file order.
    std::vector<std::string> uids() const;
    std::size_t uidCount() const { return m_uids.size(); }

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

private:
    struct Series; // every event of a file as read from its tree, as expanding needs them
    // A piece of m_strings; none when `size` is kAbsent.
    struct Span {
        static constexpr std::uint32_t kAbsent = 0xffffffff;
        std::uint32_t at = 0;
        std::uint32_t size = kAbsent;
    };
    // An event that happens once, its one occurrence worked out as it was read.
    struct Single {
        TimePoint start;
        TimePoint end;
        std::uint32_t uid = 0; // the index of its uid
        bool allDay = false;
        bool hasEnd = false; // an end too far away to be told is never shown
        EventStore::EventStatus status = EventStore::EventStatus::none;
        Span title, location, url, notes;
    };
    struct Todo {
        std::uint32_t uid = 0;
        EventStore::Reminder reminder;
    };
    std::string_view view(Span s) const { return std::string_view(m_strings).substr(s.at, s.size); }
    std::optional<std::string> textOf(Span s) const;
    Span keep(const std::optional<std::string>& s);
    std::uint32_t noteUid(std::string_view uid);
    void keepSingles(const Series& series);
    void expand(const Series& series, TimePoint from, TimePoint to) const;

    bool m_clean = true;
    bool m_hasTodos = false;
    bool m_hasEvents = false;
    std::vector<Span> m_uids;
    std::vector<Single> m_singles;
    std::string m_strings; // the uids and the singles' texts, one after another
    // What few files have, apart, so that the many files of one event each stay small.
    struct Rare {
        std::vector<Todo> todos; // those without a RECURRENCE-ID, in file order
        std::string repeating;   // the file's text, when any event repeats; then m_singles is empty
    };
    std::unique_ptr<Rare> m_rare;
    Rare& rare();
    mutable std::optional<std::pair<TimePoint, TimePoint>> m_window;
    mutable std::vector<Occurrence> m_windowResult;
};

} // namespace vanto::vdir
