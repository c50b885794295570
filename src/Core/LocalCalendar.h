#pragma once

#include <chrono>
#include <ctime>
#include <optional>
#include <string>

namespace vanto {

// The current calendar in the local time zone (TZ): days, wall-clock fields and day arithmetic.
// Day steps are calendar days, so a day that gains or loses an hour keeps the wall-clock time.
namespace LocalCalendar {
using TimePoint = std::chrono::system_clock::time_point;

struct Fields {
    int year = 1970;
    int month = 1; // 1...12
    int day = 1;   // 1...31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0; // 0 Sunday ... 6 Saturday; ignored by make()
    friend bool operator==(const Fields&, const Fields&) = default;
};

Fields fields(TimePoint t);
// The instant of these wall-clock fields (out-of-range fields roll over, as a calendar does);
// none when the result cannot be represented.
std::optional<TimePoint> make(const Fields& f);
// The instant of seconds since 1970; none outside what a time point holds (about 1678 to 2262), so
// a date from outside never wraps round into another century.
std::optional<TimePoint> fromTimeT(std::time_t seconds);
// Whether the date exists (1 <= day <= days in that month).
bool validDate(int year, int month, int day);

TimePoint startOfDay(TimePoint t);
// The same wall-clock time that many calendar days later (sub-second part kept).
std::optional<TimePoint> addDays(TimePoint t, int days);
bool sameDay(TimePoint a, TimePoint b);

// Names the local time zone as it is now, read afresh (the TZ variable, else the system's zone
// file): it differs once the user's zone changed, so what was read as wall-clock time can be read
// again.
std::string zoneIdentity();

// Seconds since 1970 as the shortest decimal text that reads back as the same double, always with
// a decimal point ("1772442000.0"): the suffix of occurrence ids and alert keys.
std::string secondsText(TimePoint t);
} // namespace LocalCalendar

} // namespace vanto
