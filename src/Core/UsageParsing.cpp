#include "Core/UsageParsing.h"
#include "Core/PlainJsonWalk.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include <cstring>
#include <nlohmann/json.hpp>
#include <simdjson.h>
#include <string>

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

// Reads a Codex log line without building a document: only the few members the line is judged by
// are kept, with the rules of a document read (a repeated key counts with its last value; a value
// of the wrong kind counts as missing). The line parser runs on every marker line of every log, and
// a document would cost more than the whole rest of the pass.
class CodexLineSax final : public nlohmann::json_sax<json> {
public:
    struct Window {
        bool isObject = false;
        std::optional<double> used, resets, minutes;
        std::optional<RateWindow> window() const {
            if (!isObject || !used) return std::nullopt;
            RateWindow w;
            w.usedPercent = *used;
            if (resets) w.resetsAt = fromSeconds(*resets);
            if (minutes) w.windowMinutes = truncated(*minutes);
            return w;
        }
    };
    struct Fields {
        // Read at once, so no line keeps a copy of its stamp: whether there is one, and its time.
        std::optional<std::optional<TimePoint>> timestamp;
        struct Payload {
            bool isObject = false;
            std::optional<std::string> type;
            struct Info {
                bool isObject = false;
                bool lastUsageIsObject = false;
            } info;
            struct Limits {
                bool isObject = false;
                std::optional<std::string> plan;
                Window primary, secondary;
            } limits;
        } payload;
    };
    Fields fields;
    bool rootIsObject = false;

    bool null() override { return scalar(); }
    bool boolean(bool) override { return scalar(); }
    bool number_integer(number_integer_t v) override { return number(double(v)); }
    bool number_unsigned(number_unsigned_t v) override { return number(double(v)); }
    bool number_float(number_float_t v, const string_t&) override { return number(v); }
    bool binary(binary_t&) override { return scalar(); }
    bool string(string_t& v) override { return text(v); }
    // The same as string and key, without a string of their own: the fast path hands views.
    bool text(std::string_view v) {
        switch (take()) {
        case Slot::timestamp:
            fields.timestamp.emplace(date(v));
            break;
        case Slot::type:
            fields.payload.type = v;
            break;
        case Slot::plan:
            fields.payload.limits.plan = v;
            break;
        default:
            break;
        }
        return true;
    }
    bool start_object(std::size_t) override {
        if (m_stack.empty()) {
            rootIsObject = true;
            m_stack.push_back(Node::root);
            return true;
        }
        Node node = Node::other;
        switch (take()) {
        case Slot::payload:
            fields.payload.isObject = true;
            node = Node::payload;
            break;
        case Slot::info:
            fields.payload.info.isObject = true;
            node = Node::info;
            break;
        case Slot::lastUsage:
            fields.payload.info.lastUsageIsObject = true;
            break;
        case Slot::limits:
            fields.payload.limits.isObject = true;
            node = Node::limits;
            break;
        case Slot::primary:
            fields.payload.limits.primary.isObject = true;
            node = Node::primary;
            break;
        case Slot::secondary:
            fields.payload.limits.secondary.isObject = true;
            node = Node::secondary;
            break;
        default:
            break;
        }
        m_stack.push_back(node);
        return true;
    }
    bool end_object() override { return pop(); }
    bool start_array(std::size_t) override {
        if (m_stack.empty()) return false; // not an object: nothing more to learn
        take();
        m_stack.push_back(Node::other);
        return true;
    }
    bool end_array() override { return pop(); }
    bool key(string_t& k) override { return keyView(k); }
    bool keyView(std::string_view k) {
        m_slot = Slot::none;
        switch (m_stack.back()) {
        case Node::root:
            if (k == "timestamp")
                m_slot = Slot::timestamp, fields.timestamp.reset();
            else if (k == "payload")
                m_slot = Slot::payload, fields.payload = {};
            break;
        case Node::payload:
            if (k == "type")
                m_slot = Slot::type, fields.payload.type.reset();
            else if (k == "info")
                m_slot = Slot::info, fields.payload.info = {};
            else if (k == "rate_limits")
                m_slot = Slot::limits, fields.payload.limits = {};
            break;
        case Node::info:
            if (k == "last_token_usage")
                m_slot = Slot::lastUsage, fields.payload.info.lastUsageIsObject = false;
            break;
        case Node::limits:
            if (k == "plan_type")
                m_slot = Slot::plan, fields.payload.limits.plan.reset();
            else if (k == "primary")
                m_slot = Slot::primary, fields.payload.limits.primary = {};
            else if (k == "secondary")
                m_slot = Slot::secondary, fields.payload.limits.secondary = {};
            break;
        case Node::primary:
        case Node::secondary:
            windowKey(m_stack.back() == Node::primary ? fields.payload.limits.primary
                                                      : fields.payload.limits.secondary,
                      k);
            break;
        case Node::other:
            break;
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
    // Inside a value none of whose members are kept: every event up to its end changes nothing.
    bool ignoring() const { return !m_stack.empty() && m_stack.back() == Node::other; }

private:
    enum class Node { root, payload, info, limits, primary, secondary, other };
    enum class Slot {
        none,
        timestamp,
        payload,
        type,
        info,
        lastUsage,
        limits,
        plan,
        primary,
        secondary,
        used,
        resets,
        minutes
    };

    void windowKey(Window& w, std::string_view k) {
        if (k == "used_percent")
            m_slot = Slot::used, w.used.reset();
        else if (k == "resets_at")
            m_slot = Slot::resets, w.resets.reset();
        else if (k == "window_minutes")
            m_slot = Slot::minutes, w.minutes.reset();
        m_window = &w;
    }
    Slot take() { return std::exchange(m_slot, Slot::none); }
    bool scalar() {
        if (m_stack.empty()) return false; // not an object
        take();
        return true;
    }
    bool number(double v) {
        if (m_stack.empty()) return false;
        const Slot slot = take();
        if (!std::isfinite(v) || !m_window) return true;
        if (slot == Slot::used)
            m_window->used = v;
        else if (slot == Slot::resets)
            m_window->resets = v;
        else if (slot == Slot::minutes)
            m_window->minutes = v;
        return true;
    }
    bool pop() {
        m_stack.pop_back();
        return true;
    }

    // The open values from the root down. Below a value none of whose members are kept every value
    // is such a value, so only their number is kept; the others nest at most four deep (root,
    // payload, limits, window), so no line costs an allocation here.
    class NodeStack {
    public:
        bool empty() const { return m_kept == 0 && m_ignored == 0; }
        Node back() const { return m_ignored ? Node::other : m_nodes[m_kept - 1]; }
        void push_back(Node n) {
            if (m_ignored || n == Node::other || m_kept == m_nodes.size())
                ++m_ignored;
            else
                m_nodes[m_kept++] = n;
        }
        void pop_back() {
            if (m_ignored)
                --m_ignored;
            else
                --m_kept;
        }

    private:
        std::array<Node, 4> m_nodes{};
        std::size_t m_kept = 0, m_ignored = 0;
    };

    NodeStack m_stack;
    Slot m_slot = Slot::none;
    Window* m_window = nullptr;
};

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

namespace {

// Whether a backslash is followed by a "u" anywhere in the line. Marker lines seldom hold a backslash,
// so looking for that byte alone passes over them at memory speed.
bool escapedCodePoint(std::string_view line) {
    const char* p = line.data();
    const char* end = p + line.size();
    while ((p = static_cast<const char*>(std::memchr(p, '\\', std::size_t(end - p)))) && ++p < end)
        if (*p == 'u') return true;
    return false;
}

// What a replay of the fast parser's document made of the line.
enum class Replay { taken, refused, unsure };

// Feeds a document the fast parser accepted to the same event reader the general parser feeds, in
// document order, so both see one and the same sequence of keys and values. Where the two parsers
// could disagree about a value, the line is left to the general one.
Replay replay(simdjson::dom::element e, CodexLineSax& sax) {
    using Type = simdjson::dom::element_type;
    switch (e.type()) {
    case Type::OBJECT: {
        simdjson::dom::object object;
        if (e.get_object().get(object) != simdjson::SUCCESS) return Replay::unsure;
        if (!sax.start_object(std::size_t(-1))) return Replay::refused;
        if (sax.ignoring()) return sax.end_object() ? Replay::taken : Replay::refused;
        for (const simdjson::dom::key_value_pair field : object) {
            if (!sax.keyView(field.key)) return Replay::refused;
            const Replay r = replay(field.value, sax);
            if (r != Replay::taken) return r;
        }
        return sax.end_object() ? Replay::taken : Replay::refused;
    }
    case Type::ARRAY: {
        simdjson::dom::array array;
        if (e.get_array().get(array) != simdjson::SUCCESS) return Replay::unsure;
        if (!sax.start_array(std::size_t(-1))) return Replay::refused;
        if (sax.ignoring()) return sax.end_array() ? Replay::taken : Replay::refused;
        for (const simdjson::dom::element item : array) {
            const Replay r = replay(item, sax);
            if (r != Replay::taken) return r;
        }
        return sax.end_array() ? Replay::taken : Replay::refused;
    }
    case Type::STRING: {
        return sax.text(e.get_string().value_unsafe()) ? Replay::taken : Replay::refused;
    }
    case Type::INT64: {
        const std::int64_t v = e.get_int64().value_unsafe();
        const bool ok = v < 0 ? sax.number_integer(v) : sax.number_unsigned(std::uint64_t(v));
        return ok ? Replay::taken : Replay::refused;
    }
    case Type::UINT64:
        return sax.number_unsigned(e.get_uint64().value_unsafe()) ? Replay::taken : Replay::refused;
    case Type::DOUBLE: {
        const double v = e.get_double().value_unsafe();
        // "-0" is a whole number to one parser and a negative zero to the other.
        if (v == 0 && std::signbit(v)) return Replay::unsure;
        std::string raw;
        return sax.number_float(v, raw) ? Replay::taken : Replay::refused;
    }
    case Type::BOOL:
        return sax.boolean(e.get_bool().value_unsafe()) ? Replay::taken : Replay::refused;
    case Type::NULL_VALUE:
        return sax.null() ? Replay::taken : Replay::refused;
    }
    return Replay::unsure;
}

// The fast path: nothing when the fast parser cannot vouch for reading the line exactly as the
// general parser does (it refused the line, or the line has escaped code points, whose edge cases
// the two treat apart). A line the fast parser accepts is valid JSON to both.
std::optional<CodexLineSax> fastCodex(std::string_view line, bool& decided) {
    decided = false;
    if (escapedCodePoint(line)) return std::nullopt;
    thread_local simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(line.data(), line.size(), true).get(root) != simdjson::SUCCESS) return std::nullopt;
    CodexLineSax sax;
    switch (replay(root, sax)) {
    case Replay::taken:
        decided = true;
        return sax;
    case Replay::refused:
        decided = true;
        return std::nullopt;
    case Replay::unsure:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<CodexLine> codexFrom(const CodexLineSax& sax);

} // namespace

std::optional<CodexLine> codex(std::string_view line) {
    // Lines Codex writes are plain enough to be walked exactly; the rest goes the longer ways.
    {
        CodexLineSax sax;
        if (PlainJsonWalk(line, sax).run()) return codexFrom(sax);
    }
    bool decided = false;
    if (auto sax = fastCodex(line, decided)) return sax->rootIsObject ? codexFrom(*sax) : std::nullopt;
    if (decided) return std::nullopt;
    return codexByGeneralParser(line);
}

std::optional<CodexLine> codexByGeneralParser(std::string_view line) {
    CodexLineSax sax;
    if (!json::sax_parse(line.begin(), line.end(), &sax) || !sax.rootIsObject) return std::nullopt;
    return codexFrom(sax);
}

namespace {

std::optional<CodexLine> codexFrom(const CodexLineSax& sax) {
    const CodexLineSax::Fields& f = sax.fields;
    if (!f.payload.isObject) return std::nullopt;
    if (!f.payload.type || *f.payload.type != "token_count") return std::nullopt;
    if (!f.timestamp) return std::nullopt;
    const auto when = *f.timestamp;
    if (!when) return std::nullopt;

    CodexLine result;
    if (f.payload.info.isObject && f.payload.info.lastUsageIsObject) result.entry = UsageEntry{*when};
    if (f.payload.limits.isObject) {
        CodexLimits l;
        l.date = *when;
        l.plan = f.payload.limits.plan;
        l.primary = f.payload.limits.primary.window();
        l.secondary = f.payload.limits.secondary.window();
        result.limits = std::move(l);
    }
    return result;
}

} // namespace

std::optional<ClaudeLimits> claudeLimits(std::string_view body) {
    const json root = parse(body);
    if (!root.is_object()) return std::nullopt;
    ClaudeLimits limits;
    limits.fiveHour = claudeWindow(root, "five_hour", 300);
    limits.weekly = claudeWindow(root, "seven_day", 10080);
    if (!limits.fiveHour && !limits.weekly) return std::nullopt;
    if (auto opus = claudeWindow(root, "seven_day_opus", 10080))
        limits.weeklyByModel.push_back({"Opus", *opus});
    if (auto sonnet = claudeWindow(root, "seven_day_sonnet", 10080))
        limits.weeklyByModel.push_back({"Sonnet", *sonnet});
    return limits;
}

} // namespace vanto::UsageParsing
