#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vanto {

// Commands that other programs send as URLs, e.g. "vanto://timer?minutes=5&label=Tea". The scheme
// is not looked at; the host names the command and the query carries its parameters.
namespace UrlCommand {

// A URL split as written: host exactly as given (no lower-casing), query items decoded.
struct Parsed {
    std::string host;
    std::vector<std::pair<std::string, std::string>> query;
    // The first value of a name, or nothing when the name does not occur.
    std::optional<std::string> value(std::string_view name) const;
};

// Nothing when the text is no URL (no scheme, spaces or other characters a URL cannot hold, a bad
// percent escape).
std::optional<Parsed> parse(std::string_view text);

// Numbers as URLs write them: digits only (with an optional sign), or decimal notation. Leading or
// trailing spaces, overflow and values that are not finite are no number.
std::optional<std::int64_t> wholeNumber(std::string_view text);
std::optional<double> decimalNumber(std::string_view text);

enum class Tab { home, shelf };

struct OpenTab {
    Tab tab;
    friend bool operator==(const OpenTab&, const OpenTab&) = default;
};
struct AwakeOff {
    friend bool operator==(const AwakeOff&, const AwakeOff&) = default;
};
struct AwakeOn {
    std::int64_t minutes; // 0 or less: until turned off
    friend bool operator==(const AwakeOn&, const AwakeOn&) = default;
};
struct AddTask {
    std::string text;
    friend bool operator==(const AddTask&, const AddTask&) = default;
};
struct CloseAll {
    friend bool operator==(const CloseAll&, const CloseAll&) = default;
};
struct Toggle {
    friend bool operator==(const Toggle&, const Toggle&) = default;
};
struct ShowSettings {
    std::optional<std::string> page; // one of the page names, or nothing for the current page
    friend bool operator==(const ShowSettings&, const ShowSettings&) = default;
};
struct StartTimer {
    double seconds;
    std::string label;
    friend bool operator==(const StartTimer&, const StartTimer&) = default;
};
struct CancelTimer {
    friend bool operator==(const CancelTimer&, const CancelTimer&) = default;
};
struct Demo {
    enum class Kind { volume, brightness, charging, low, airpods, timerDone, meeting } kind;
    double level = 0;  // volume and brightness
    std::string name;  // airpods
    std::string title; // meeting
    friend bool operator==(const Demo&, const Demo&) = default;
};

using Action = std::variant<std::monostate, OpenTab, AwakeOff, AwakeOn, AddTask, CloseAll, Toggle, ShowSettings,
                            StartTimer, CancelTimer, Demo>;

// What a URL asks for; std::monostate for anything that asks for nothing.
Action decide(const Parsed& url);
inline Action decide(std::string_view text) {
    auto p = parse(text);
    return p ? decide(*p) : Action{};
}

// The longest keep-awake or timer a URL can ask for, so no date computed from it overflows.
inline constexpr std::int64_t kMaxMinutes = 10LL * 366 * 24 * 60;

} // namespace UrlCommand

} // namespace vanto
