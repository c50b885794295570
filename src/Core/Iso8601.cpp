/*
 * Reads a timestamp with a mandatory zone into a system clock time point. The first 19 characters
 * sit at fixed positions, followed by an optional fraction and then "Z" or an offset; digits()
 * reads each fixed-width number. Any deviation, including trailing characters, gives nothing.
 */
#include "Core/Iso8601.h"

#include <cctype>

namespace vanto::Iso8601 {

namespace {
bool digits(std::string_view s, std::size_t pos, std::size_t n, int& out) {
    if (pos + n > s.size()) return false;
    int v = 0;
    for (std::size_t i = pos; i < pos + n; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}
} // namespace

std::optional<std::chrono::system_clock::time_point> parse(std::string_view s) {
    using namespace std::chrono;
    int y, mo, d, h, mi, se;
    // The length test must stay ahead of the first s[4], as it covers every fixed index up to 18.
    if (!digits(s, 0, 4, y) || s.size() < 19 || s[4] != '-' || !digits(s, 5, 2, mo) || s[7] != '-' ||
        !digits(s, 8, 2, d) || (s[10] != 'T' && s[10] != 't') || !digits(s, 11, 2, h) || s[13] != ':' ||
        !digits(s, 14, 2, mi) || s[16] != ':' || !digits(s, 17, 2, se))
        return std::nullopt;
    const year_month_day ymd{year(y), month(unsigned(mo)), day(unsigned(d))};
    // Second 60 is allowed for leap seconds and carries over in the sum below: 23:59:60 becomes
    // 00:00:00 of the next day.
    if (!ymd.ok() || h > 23 || mi > 59 || se > 60) return std::nullopt;
    std::size_t pos = 19;
    double fraction = 0;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        double scale = 0.1;
        std::size_t start = pos;
        while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
            // ".25" adds 2 * 0.1 and 5 * 0.01.
            fraction += (s[pos] - '0') * scale;
            scale /= 10;
            ++pos;
        }
        if (pos == start) return std::nullopt;
    }
    if (pos >= s.size()) return std::nullopt;
    int offsetMinutes = 0;
    if (s[pos] == 'Z' || s[pos] == 'z') {
        ++pos;
    } else if (s[pos] == '+' || s[pos] == '-') {
        int oh, om;
        if (!digits(s, pos + 1, 2, oh) || pos + 3 >= s.size() || s[pos + 3] != ':' || !digits(s, pos + 4, 2, om) ||
            oh > 23 || om > 59)
            return std::nullopt;
        offsetMinutes = (oh * 60 + om) * (s[pos] == '-' ? -1 : 1);
        pos += 6;
    } else {
        return std::nullopt;
    }
    if (pos != s.size()) return std::nullopt;
    // The offset is subtracted to reach UTC: 12:00+02:00 is 10:00Z.
    auto t = sys_days(ymd) + hours(h) + minutes(mi) + seconds(se) - minutes(offsetMinutes);
    return time_point_cast<system_clock::duration>(t) +
           duration_cast<system_clock::duration>(duration<double>(fraction));
}

} // namespace vanto::Iso8601
