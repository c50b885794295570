#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace vanto {

// Finds the date and time phrases of typed English text, in text order and without overlaps, and
// resolves them against `now` in the local time zone. A phrase naming a day and a time is one match
// ("tomorrow at 5pm", "9:30 on Friday"). It never moves a time forward: "9:30" is 9:30 today even
// when that has passed.
//
// What it reads (case-insensitive, whole words):
//   days   today, tomorrow, yesterday; [this|next] weekday (Monday or Mon; a short name only with
//          this/next or a time); "in N days|weeks"; "March 5[th][, 2027]", "5[th] [of] March";
//          "2027-03-05". A month day without a year that has passed means next year. A bare weekday
//          is its next day from today on (today when it is today); "next" skips today.
//   times  5pm, 5 pm, 5:30pm, 5 a.m., 17:00, noon, midnight; tonight (21:00); "this" or a day
//          followed by morning (9:00), afternoon (15:00), evening (19:00) or night (21:00);
//          "in N hours|minutes" (also hr, hrs, min, mins; "in an hour") counted from now.
// Bare numbers ("Buy 2 apples"), month and weekday words used as words ("may", "sun") and day
// parts alone ("Morning run") are not dates. Numeric slash dates are left out: their order depends
// on the locale.
namespace DateDetector {
using TimePoint = std::chrono::system_clock::time_point;
struct Match {
    std::size_t begin = 0;  // byte offset in the text
    std::size_t length = 0; // bytes
    std::optional<TimePoint> date;
};
std::vector<Match> find(std::string_view text, TimePoint now);
} // namespace DateDetector

} // namespace vanto
