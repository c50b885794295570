#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "Core/AIUsage.h"

namespace vanto {

// The arithmetic the AI limits card draws from. Every function takes any input, non-finite and huge
// numbers included, and gives a value that can be drawn.
namespace UsageMath {
using TimePoint = std::chrono::system_clock::time_point;

// The share used now: a window whose reset time has come counts as unused.
double used(const RateWindow& window, TimePoint now);
// The percentage as a whole number, halves away from zero; 0 when not finite, clamped to +-1e9.
std::int64_t roundedPercent(double used);
// What is left of the rounded percentage, never below 0.
std::int64_t leftPercent(double used);
// How much of a bar to fill: used / 100 within 0...1; 0 when not finite.
double barFraction(double used);

enum class Level { normal, high, critical };
// high from 70 %, critical from 90 %, judged on the unrounded value.
Level level(double used);

// Whole minutes until the reset, the seconds divided by 60 and truncated; nothing without a reset.
std::optional<std::int64_t> minutesUntil(const RateWindow& window, TimePoint now);

// The Codex window for a limit: of primary and secondary, in that order, the first shorter than a
// day for the five-hour limit, or at least a day long for the weekly one.
std::optional<RateWindow> codexWindow(const CodexLimits& limits, bool weekly);
} // namespace UsageMath

} // namespace vanto
