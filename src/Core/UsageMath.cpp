/*
 * Turns a rate window and a given moment into figures to draw. The rounding, bar and level
 * functions take a bare percentage and know nothing of resets, so an expired window counts as zero
 * only after passing through used. Nothing here keeps state.
 */
#include "Core/UsageMath.h"

#include <algorithm>
#include <cmath>

namespace vanto::UsageMath {

double used(const RateWindow& window, TimePoint now) {
    if (window.resetsAt && *window.resetsAt <= now) return 0;
    return window.usedPercent;
}

std::int64_t roundedPercent(double used) {
    if (!std::isfinite(used)) return 0;
    // Clamping comes before the cast because converting a double outside the integer's range is
    // undefined.
    const double r = std::round(std::clamp(used, -1e9, 1e9)); // std::round rounds halves away from zero
    return static_cast<std::int64_t>(r);
}

std::int64_t leftPercent(double used) {
    return std::max<std::int64_t>(0, 100 - roundedPercent(used));
}

double barFraction(double used) {
    if (!std::isfinite(used)) return 0;
    return std::clamp(used / 100.0, 0.0, 1.0);
}

Level level(double used) {
    // NaN fails both comparisons and gives normal; 89.6 is high although it rounds to 90.
    if (used >= 90) return Level::critical;
    if (used >= 70) return Level::high;
    return Level::normal;
}

std::optional<std::int64_t> minutesUntil(const RateWindow& window, TimePoint now) {
    if (!window.resetsAt) return std::nullopt;
    // Both points lie in the clock's range, but their difference may not: subtract in seconds.
    const auto reset = std::chrono::duration_cast<std::chrono::seconds>(window.resetsAt->time_since_epoch());
    const auto from = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch());
    // Division truncates toward zero: 119 s gives 1, -59 s gives 0, and a reset two minutes past
    // gives -2.
    return (reset - from).count() / 60;
}

std::optional<RateWindow> codexWindow(const CodexLimits& limits, bool weekly) {
    for (const auto* w : {&limits.primary, &limits.secondary}) {
        if (!*w) continue;
        // A 300-minute window is short, a 10080-minute one long.
        const bool long_ = (*w)->windowMinutes >= 1440;
        if (long_ == weekly) return **w;
    }
    return std::nullopt;
}

} // namespace vanto::UsageMath
