#pragma once

#include <QString>
#include <chrono>

namespace vanto {

// Dates and times as the user's locale writes them (the default QLocale, the local time zone).
namespace DateTexts {
using TimePoint = std::chrono::system_clock::time_point;

// The full weekday name: "Friday".
QString weekday(TimePoint t);
// The day number and the abbreviated month in the locale's order: "Jan 2", "2. Jan.".
QString dayMonth(TimePoint t);
// The full weekday, the day number and the abbreviated month: "Friday, Jan 2".
QString weekdayDayMonth(TimePoint t);
// The time of day, short: "9:05 AM", "09:05".
QString shortTime(TimePoint t);
// The abbreviated weekday and the short time: "Fri 9:05 AM".
QString weekdayTime(TimePoint t);

// A date format of the locale without its weekday and/or year, each taken out with the separators
// that joined it to the rest; the month is abbreviated.
QString trimmedFormat(const QString& longFormat, bool keepWeekday);
} // namespace DateTexts

} // namespace vanto
