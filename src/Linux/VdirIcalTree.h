#pragma once

#include <libical/ical.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <string>

namespace vanto::vdir {

using TimePoint = std::chrono::system_clock::time_point;

// A series without an end is expanded no further than this many steps at a time.
constexpr int kMaxRepeatSteps = 100000;

// The tree libical parses from a file's text, freed with it. Reading a file and editing it both
// start from one; the helpers below read its values as the store needs them.
class VdirIcalTree {
public:
    explicit VdirIcalTree(const std::string& text);
    ~VdirIcalTree();
    VdirIcalTree(const VdirIcalTree&) = delete;
    VdirIcalTree& operator=(const VdirIcalTree&) = delete;

    icalcomponent* root() const { return m_root; }
    bool isCalendar() const { return m_root && icalcomponent_isa(m_root) == ICAL_VCALENDAR_COMPONENT; }

private:
    icalcomponent* m_root = nullptr;
};

// Held around every lookup of a time zone by name and every load of a zone (see the definition).
std::recursive_mutex& zoneLock();
// The zone of that TZID: the file's own VTIMEZONE first, else a built-in one.
icaltimezone* zoneNamed(icalcomponent* root, const char* tzid);
// A date or date-time property of the component, with its zone.
icaltimetype timeOf(icalproperty* p, icalcomponent* comp);
// The time as an instant; dates and floating times are local wall-clock times.
std::optional<TimePoint> toInstant(const icaltimetype& t);
// The property's value as written in text form (SUMMARY, LOCATION...) without iCalendar escapes.
std::optional<std::string> plainText(icalcomponent* comp, icalproperty_kind kind);

} // namespace vanto::vdir
