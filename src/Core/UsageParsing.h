#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "Core/AIUsage.h"

namespace vanto {

// Readers of the two outside formats the AI usage meets. They never throw: input of the wrong shape
// gives nothing, or less.
namespace UsageParsing {
using TimePoint = std::chrono::system_clock::time_point;

// An internet time stamp, with or without fractional seconds: "2025-03-01T09:30:15.250Z",
// "2025-03-01T09:30:15Z", "2025-03-01T09:30:15+01:00". Anything else (a blank for the T, no zone,
// a field out of range) gives nothing.
std::optional<TimePoint> date(std::string_view text);

struct CodexLine {
    std::optional<UsageEntry> entry;
    std::optional<CodexLimits> limits;
    friend bool operator==(const CodexLine&, const CodexLine&) = default;
};
// One Codex log line without its line break. Nothing unless it is a token-count event with a
// readable time stamp; then either part may still be absent.
std::optional<CodexLine> codex(std::string_view line);
// The same, always through the general JSON parser: the reference the fast path is held to.
std::optional<CodexLine> codexByGeneralParser(std::string_view line);

// The body of the Claude usage answer. Nothing unless the five-hour or the weekly window is there.
std::optional<ClaudeLimits> claudeLimits(std::string_view json);
} // namespace UsageParsing

} // namespace vanto
