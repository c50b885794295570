#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vanto {

// One usage limit of a fixed length, as its source reports it.
struct RateWindow {
    double usedPercent = 0;         // as delivered (normally 0...100); never clamped or rounded here
    std::int64_t windowMinutes = 0; // 300 for five hours, 10080 for a week
    std::optional<std::chrono::system_clock::time_point> resetsAt;

    friend bool operator==(const RateWindow&, const RateWindow&) = default;
};

// The rate limits that one Codex log line reported. Which window is the five-hour one and which the
// weekly one is not fixed by the log; readers decide by windowMinutes.
struct CodexLimits {
    std::chrono::system_clock::time_point date; // the time stamp of the line
    std::optional<std::string> plan;
    std::optional<RateWindow> primary;
    std::optional<RateWindow> secondary;

    friend bool operator==(const CodexLimits&, const CodexLimits&) = default;
};

// The usage limits of one Claude Code account.
struct ClaudeLimits {
    struct ModelWindow {
        std::string name; // "Opus" or "Sonnet"
        RateWindow window;
        friend bool operator==(const ModelWindow&, const ModelWindow&) = default;
    };
    std::optional<RateWindow> fiveHour;
    std::optional<RateWindow> weekly;
    std::vector<ModelWindow> weeklyByModel; // "Opus" first, then "Sonnet"; each only when present

    friend bool operator==(const ClaudeLimits&, const ClaudeLimits&) = default;
};

// One model reply found in a Codex log.
struct UsageEntry {
    std::chrono::system_clock::time_point date;
    friend bool operator==(const UsageEntry&, const UsageEntry&) = default;
};

// What one log pass gives: the newest Codex limits and the latest reply of the last 8 days.
struct CodexUsage {
    std::optional<CodexLimits> limits;
    std::optional<std::chrono::system_clock::time_point> lastUsed;
    friend bool operator==(const CodexUsage&, const CodexUsage&) = default;
};

} // namespace vanto
