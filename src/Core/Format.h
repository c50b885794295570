#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace vanto {

// The short texts for times, durations, sizes and fractions. Plain digits, no locale.
namespace Format {
using TimePoint = std::chrono::system_clock::time_point;

// "m:ss", from one hour on "h:mm:ss"; "0:00" for zero, negative or non-finite input.
std::string clock(double seconds);
// clock() of the seconds rounded up to the next whole second.
std::string countdown(double seconds);
// "now", "in 5 min", "1 h 30 min ago": the distance in whole minutes, halves away from zero.
std::string relative(TimePoint from, TimePoint to);
// "h:mm" of the seconds rounded up to whole minutes.
std::string hoursMinutes(double seconds);
// "30 min", "1 h", "1 h 30 min".
std::string minutes(std::int64_t count);
// A file size in decimal units as file managers show it: "0 bytes", "1 byte", "999 bytes",
// "12 KB" (whole kilobytes), "1.5 MB" (one decimal), "2.25 GB" and above (two decimals), with
// trailing zeros of the decimals dropped. Negative counts keep their sign.
std::string bytes(std::int64_t count);
// The fraction clamped to 0...1 as a whole percentage, halves away from zero: "42%".
std::string percent(double fraction);
} // namespace Format

} // namespace vanto
