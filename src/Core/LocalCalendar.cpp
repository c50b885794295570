#include "Core/LocalCalendar.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>

#include <unistd.h>

namespace vanto::LocalCalendar {

namespace {
using std::chrono::duration_cast;
using std::chrono::seconds;
using std::chrono::system_clock;

std::time_t wholeSeconds(TimePoint t) {
    return static_cast<std::time_t>(std::chrono::floor<seconds>(t.time_since_epoch()).count());
}
} // namespace

Fields fields(TimePoint t) {
    std::time_t s = wholeSeconds(t);
    std::tm tm{};
    ::localtime_r(&s, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

std::optional<TimePoint> make(const Fields& f) {
    std::tm tm{};
    tm.tm_year = f.year - 1900;
    tm.tm_mon = f.month - 1;
    tm.tm_mday = f.day;
    tm.tm_hour = f.hour;
    tm.tm_min = f.minute;
    tm.tm_sec = f.second;
    tm.tm_isdst = -1;
    std::time_t s = std::mktime(&tm);
    if (s == static_cast<std::time_t>(-1)) {
        // -1 is also 1969-12-31 23:59:59 UTC; tell it apart by reading it back.
        std::tm back{};
        std::time_t m1 = -1;
        if (!::localtime_r(&m1, &back) || back.tm_year != tm.tm_year || back.tm_mday != tm.tm_mday) return std::nullopt;
    }
    return fromTimeT(s);
}

std::optional<TimePoint> fromTimeT(std::time_t seconds) {
    using Limits = std::numeric_limits<TimePoint::rep>;
    constexpr auto perSecond = TimePoint::period::den / TimePoint::period::num;
    // Two years short of the ends, so that a day or an event's length added later cannot overflow.
    constexpr std::int64_t spare = 2 * 366 * 86400;
    constexpr std::int64_t latest = Limits::max() / perSecond - spare,
                           earliest = Limits::min() / perSecond + spare;
    if (seconds > latest || seconds < earliest) return std::nullopt;
    return system_clock::from_time_t(seconds);
}

bool validDate(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1) return false;
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int n = lengths[month - 1];
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && leap) n = 29;
    return day <= n;
}

TimePoint startOfDay(TimePoint t) {
    Fields f = fields(t);
    f.hour = f.minute = f.second = 0;
    auto r = make(f);
    return r ? *r : t;
}

std::optional<TimePoint> addDays(TimePoint t, int days) {
    Fields f = fields(t);
    auto fraction = t - system_clock::from_time_t(wholeSeconds(t));
    f.day += days;
    auto r = make(f);
    if (!r) return std::nullopt;
    return *r + fraction;
}

bool sameDay(TimePoint a, TimePoint b) {
    Fields x = fields(a), y = fields(b);
    return x.year == y.year && x.month == y.month && x.day == y.day;
}

std::string zoneIdentity() {
    // Reads the zone again: TZ when set, else /etc/localtime, which the system changes in place.
    ::tzset();
    std::string id;
    if (const char* tz = std::getenv("TZ")) {
        id = std::string("TZ=") + tz;
    } else {
        char target[4096];
        const ssize_t n = ::readlink("/etc/localtime", target, sizeof target);
        if (n > 0) id.assign(target, static_cast<std::size_t>(n));
    }
    // A zone file replaced by a copy keeps its name: its abbreviations and offset tell it apart.
    id += '|';
    id += tzname[0] ? tzname[0] : "";
    id += '|';
    id += tzname[1] ? tzname[1] : "";
    id += '|' + std::to_string(timezone) + '|' + std::to_string(daylight);
    return id;
}

std::string secondsText(TimePoint t) {
    double v = std::chrono::duration<double>(t.time_since_epoch()).count();
    char buf[64];
    // Fixed notation: the shortest text of all would write 1772000000 as "1.772e+09".
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    std::string s(buf, r.ptr);
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
    return s;
}

} // namespace vanto::LocalCalendar
