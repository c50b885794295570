/*
 * Builds short display texts from numbers, with digits from std::to_chars so that no locale takes
 * part. The public functions first round or clamp their input to a whole int64 count and then pass
 * it to shared helpers: clockOfWhole() for clock texts, minuteText() for durations and decimal()
 * for sizes. The clamping matters because converting an out-of-range double to an integer is
 * undefined behaviour.
 */
#include "Core/Format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vanto::Format {

namespace {

// Whole numbers beyond this are not representable in int64 once converted from a double.
constexpr double kMaxWhole = 9.2e18;

std::string num(std::int64_t v) {
    // The longest int64 takes 20 characters with its sign. to_chars writes no terminator, so the
    // string is built up to r.ptr.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string twoDigits(std::int64_t v) {
    std::string s = num(v);
    return s.size() < 2 ? "0" + s : s;
}

// Expects s of zero or more. 3725 gives "1:02:05" and 65 gives "1:05".
std::string clockOfWhole(std::int64_t s) {
    if (s < 3600) return num(s / 60) + ":" + twoDigits(s % 60);
    return num(s / 3600) + ":" + twoDigits((s % 3600) / 60) + ":" + twoDigits(s % 60);
}

// Rounds halves away from zero and keeps the result inside int64.
std::int64_t roundAway(double v) {
    double r = std::round(v);
    if (r >= kMaxWhole) return static_cast<std::int64_t>(kMaxWhole);
    if (r <= -kMaxWhole) return -static_cast<std::int64_t>(kMaxWhole);
    return static_cast<std::int64_t>(r);
}

std::string minuteText(std::int64_t a) {
    if (a <= 59) return num(a) + " min";
    if (a % 60 == 0) return num(a / 60) + " h";
    return num(a / 60) + " h " + num(a % 60) + " min";
}

// value with at most `decimals` decimals, trailing zeros dropped.
std::string decimal(double value, int decimals) {
    double scale = std::pow(10.0, decimals);
    auto scaled = roundAway(value * scale);
    std::int64_t whole = scaled / static_cast<std::int64_t>(scale);
    std::int64_t frac = scaled % static_cast<std::int64_t>(scale);
    std::string s = num(whole);
    if (frac == 0) return s;
    // The remainder has lost its leading zeros: 2.05 with two decimals scales to 205, leaving 5,
    // which must be padded to "05" before trailing zeros are dropped.
    std::string f = num(frac);
    while (static_cast<int>(f.size()) < decimals) f = "0" + f;
    while (!f.empty() && f.back() == '0') f.pop_back();
    return s + "." + f;
}

} // namespace

std::string clock(double seconds) {
    if (!(std::isfinite(seconds) && seconds > 0)) return "0:00";
    double floored = std::floor(seconds);
    if (floored >= kMaxWhole) floored = kMaxWhole;
    return clockOfWhole(static_cast<std::int64_t>(floored));
}

std::string countdown(double seconds) {
    // Rounding up keeps "0:01" on show with 0.2 seconds left, so "0:00" appears only once the time
    // is up.
    double up = std::ceil(seconds);
    if (!(up > 0)) up = 0; // also catches not-a-number
    return clock(up);
}

std::string relative(TimePoint from, TimePoint to) {
    using namespace std::chrono;
    // Subtracting in double seconds avoids overflow for dates far apart.
    double d = duration<double>(to.time_since_epoch()).count() - duration<double>(from.time_since_epoch()).count();
    // 29 seconds round to 0 and read "now"; 90 seconds are 1.5 and read "in 2 min".
    std::int64_t m = roundAway(d / 60.0);
    if (m == 0) return "now";
    std::int64_t a = m < 0 ? -m : m;
    std::string text = minuteText(a);
    return m > 0 ? "in " + text : text + " ago";
}

std::string hoursMinutes(double seconds) {
    if (!(std::isfinite(seconds) && seconds > 0)) return "0:00";
    // 3601 seconds are just over 60 minutes, so they round up to 61 and read "1:01".
    double m = std::ceil(seconds / 60.0);
    if (m >= kMaxWhole) m = kMaxWhole;
    auto whole = static_cast<std::int64_t>(m);
    return num(whole / 60) + ":" + twoDigits(whole % 60);
}

std::string minutes(std::int64_t count) {
    if (count <= 59) return num(count) + " min";
    return minuteText(count);
}

std::string bytes(std::int64_t count) {
    // The smallest int64 has no positive counterpart, so negating it would overflow. One byte does
    // not show at this size.
    if (count == std::numeric_limits<std::int64_t>::min()) count += 1;
    const bool negative = count < 0;
    const std::int64_t a = negative ? -count : count;
    const std::string sign = negative ? "-" : "";
    if (a < 1000) return sign + num(a) + (a == 1 ? " byte" : " bytes");
    struct Unit {
        const char* name;
        double size;
        int decimals;
    };
    static constexpr Unit units[] = {{"KB", 1e3, 0}, {"MB", 1e6, 1}, {"GB", 1e9, 2},
                                     {"TB", 1e12, 2}, {"PB", 1e15, 2}, {"EB", 1e18, 2}};
    // Pick the largest unit whose rounded value stays below 1000 of it, so 999,999 bytes read 1 MB.
    const Unit* chosen = &units[0];
    for (const auto& u : units) {
        chosen = &u;
        double scale = std::pow(10.0, u.decimals);
        // 999,499 bytes round to 999 KB and stop here; 999,500 round to 1000 KB and go on to read
        // "1 MB". An int64 ends near 9.22 EB, so the last unit is large enough.
        if (std::round(double(a) / u.size * scale) / scale < 1000.0) break;
    }
    return sign + decimal(double(a) / chosen->size, chosen->decimals) + " " + chosen->name;
}

std::string percent(double fraction) {
    if (std::isnan(fraction) || fraction <= 0) return "0%";
    // Infinity also becomes 1 here and reads "100%".
    double f = std::min(fraction, 1.0);
    return num(roundAway(f * 100.0)) + "%";
}

} // namespace vanto::Format
