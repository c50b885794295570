#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "Core/Color.h"

namespace vanto {

class UrlOpener;

// One occurrence of a calendar event. The id is the event's store identifier followed by the
// occurrence's start in seconds since 1970, so the occurrences of a repeating event differ.
struct CalendarEvent {
    std::string id;
    std::string title; // "Untitled" when the event has none
    std::chrono::system_clock::time_point start;
    std::chrono::system_clock::time_point end;
    bool allDay = false;
    Color color = Color::systemBlue(); // the calendar's colour
    std::string calendarName;
    std::optional<std::string> location;
    std::optional<std::string> joinURL; // a recognised online-meeting link

    // Opens the meeting link: the meeting application's own link where one is known and an
    // application claims it, else the link itself. Nothing without a link.
    void join(UrlOpener& opener) const;

    friend bool operator==(const CalendarEvent&, const CalendarEvent&) = default;
};

} // namespace vanto
