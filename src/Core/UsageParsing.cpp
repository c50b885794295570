#include "Core/UsageParsing.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace vanto::UsageParsing {

using json = nlohmann::json;
using Clock = std::chrono::system_clock;

namespace {

bool digits(std::string_view s, std::size_t at, std::size_t n, int& out) {
    if (at + n > s.size()) return false;
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        const char c = s[i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// Seconds since 1970 as a time point; nothing when the clock cannot hold it.
std::optional<TimePoint> fromSeconds(double seconds) {
    if (!std::isfinite(seconds)) return std::nullopt;
    using D = Clock::duration;
    constexpr double perSecond = double(D::period::den) / double(D::period::num);
    const double ticks = seconds * perSecond;
    // A bound a little inside the clock's range, so the conversion below never overflows.
    constexpr double limit = double(std::numeric_limits<D::rep>::max()) * 0.999;
    if (!(ticks > -limit && ticks < limit)) return std::nullopt;
    return TimePoint(D(static_cast<D::rep>(ticks)));
}

// A whole number with its fraction cut off; 0 when it is not finite or does not fit.
std::int64_t truncated(double v) {
    if (!std::isfinite(v)) return 0;
    constexpr double limit = 9223372036854775807.0; // 2^63
    if (!(v > -limit && v < limit)) return 0;
    return static_cast<std::int64_t>(v);
}

const json* member(const json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const json* objectAt(const json& object, const char* key) {
    const json* v = member(object, key);
    return v && v->is_object() ? v : nullptr;
}

// Booleans are not numbers here: a flag where a number belongs is the wrong shape.
std::optional<double> numberAt(const json& object, const char* key) {
    const json* v = member(object, key);
    if (!v || !v->is_number()) return std::nullopt;
    const double d = v->get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

const std::string* stringAt(const json& object, const char* key) {
    const json* v = member(object, key);
    return v && v->is_string() ? v->get_ptr<const std::string*>() : nullptr;
}

json parse(std::string_view bytes) {
    return json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
}

std::optional<RateWindow> codexWindow(const json& limits, const char* key) {
    const json* w = objectAt(limits, key);
    if (!w) return std::nullopt;
    auto used = numberAt(*w, "used_percent");
    if (!used) return std::nullopt;
    RateWindow window;
    window.usedPercent = *used;
    if (auto resets = numberAt(*w, "resets_at")) window.resetsAt = fromSeconds(*resets);
    if (auto minutes = numberAt(*w, "window_minutes")) window.windowMinutes = truncated(*minutes);
    return window;
}

std::optional<RateWindow> claudeWindow(const json& answer, const char* key, std::int64_t minutes) {
    const json* w = objectAt(answer, key);
    if (!w) return std::nullopt;
    auto used = numberAt(*w, "utilization");
    if (!used) return std::nullopt;
    RateWindow window;
    window.usedPercent = *used;
    window.windowMinutes = minutes;
    if (const std::string* resets = stringAt(*w, "resets_at")) window.resetsAt = date(*resets);
    return window;
}

} // namespace

std::optional<TimePoint> date(std::string_view s) {
    // yyyy-MM-ddTHH:mm:ss[.fff...](Z|+HH:MM|-HH:MM)
    int y, mo, d, h, mi, se;
    if (!digits(s, 0, 4, y) || s.size() < 19 || s[4] != '-' || !digits(s, 5, 2, mo) || s[7] != '-' ||
        !digits(s, 8, 2, d) || s[10] != 'T' || !digits(s, 11, 2, h) || s[13] != ':' ||
        !digits(s, 14, 2, mi) || s[16] != ':' || !digits(s, 17, 2, se))
        return std::nullopt;
    std::size_t at = 19;
    std::int64_t nanos = 0;
    if (at < s.size() && s[at] == '.') {
        ++at;
        const std::size_t start = at;
        std::int64_t scale = 100000000;
        while (at < s.size() && s[at] >= '0' && s[at] <= '9') {
            nanos += (s[at] - '0') * scale;
            scale /= 10;
            ++at;
        }
        if (at == start) return std::nullopt;
    }
    int offsetMinutes = 0;
    if (at < s.size() && s[at] == 'Z') {
        ++at;
    } else if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
        const int sign = s[at] == '-' ? -1 : 1;
        int oh, om;
        if (!digits(s, at + 1, 2, oh) || at + 3 >= s.size() || s[at + 3] != ':' || !digits(s, at + 4, 2, om))
            return std::nullopt;
        if (oh > 23 || om > 59) return std::nullopt;
        offsetMinutes = sign * (oh * 60 + om);
        at += 6;
    } else {
        return std::nullopt;
    }
    if (at != s.size()) return std::nullopt;
    if (h > 23 || mi > 59 || se > 59) return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(unsigned(mo)),
                                          std::chrono::day(unsigned(d))};
    if (!ymd.ok()) return std::nullopt;
    const auto days = std::chrono::sys_days(ymd).time_since_epoch().count();
    const double seconds = double(days) * 86400.0 + h * 3600.0 + mi * 60.0 + se - offsetMinutes * 60.0;
    auto whole = fromSeconds(seconds);
    if (!whole) return std::nullopt;
    return *whole + std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(nanos));
}

std::optional<CodexLine> codex(std::string_view line) {
    const json root = parse(line);
    if (!root.is_object()) return std::nullopt;
    const json* payload = objectAt(root, "payload");
    if (!payload) return std::nullopt;
    const std::string* type = stringAt(*payload, "type");
    if (!type || *type != "token_count") return std::nullopt;
    const std::string* stamp = stringAt(root, "timestamp");
    if (!stamp) return std::nullopt;
    auto when = date(*stamp);
    if (!when) return std::nullopt;

    CodexLine result;
    if (const json* info = objectAt(*payload, "info"); info && objectAt(*info, "last_token_usage"))
        result.entry = UsageEntry{*when};
    if (const json* limits = objectAt(*payload, "rate_limits")) {
        CodexLimits l;
        l.date = *when;
        if (const std::string* plan = stringAt(*limits, "plan_type")) l.plan = *plan;
        l.primary = codexWindow(*limits, "primary");
        l.secondary = codexWindow(*limits, "secondary");
        result.limits = std::move(l);
    }
    return result;
}

std::optional<ClaudeLimits> claudeLimits(std::string_view body) {
    const json root = parse(body);
    if (!root.is_object()) return std::nullopt;
    ClaudeLimits limits;
    limits.fiveHour = claudeWindow(root, "five_hour", 300);
    limits.weekly = claudeWindow(root, "seven_day", 10080);
    if (!limits.fiveHour && !limits.weekly) return std::nullopt;
    if (auto opus = claudeWindow(root, "seven_day_opus", 10080)) limits.weeklyByModel.push_back({"Opus", *opus});
    if (auto sonnet = claudeWindow(root, "seven_day_sonnet", 10080))
        limits.weeklyByModel.push_back({"Sonnet", *sonnet});
    return limits;
}

} // namespace vanto::UsageParsing
