#include "Model/Services/BatteryMonitor.h"

#include <cmath>

namespace vanto {

namespace {

using Description = PowerSources::Description;

const PowerSources::Value* find(const Description& d, const char* key) {
    auto it = d.find(key);
    return it == d.end() ? nullptr : &it->second;
}

std::optional<long long> integer(const Description& d, const char* key) {
    const auto* v = find(d, key);
    if (!v) return std::nullopt;
    if (const auto* i = std::get_if<long long>(v)) return *i;
    return std::nullopt;
}

bool boolean(const Description& d, const char* key) {
    const auto* v = find(d, key);
    if (!v) return false;
    if (const auto* b = std::get_if<bool>(v)) return *b;
    return false;
}

const std::string* text(const Description& d, const char* key) {
    const auto* v = find(d, key);
    return v ? std::get_if<std::string>(v) : nullptr;
}

// Whole percent, halves away from zero.
long long percentOf(double level) {
    return std::llround(level * 100.0);
}

int clampToInt(long long v) {
    if (v > 1'000'000'000) return 1'000'000'000;
    return static_cast<int>(v);
}

} // namespace

BatteryMonitor::BatteryMonitor(PowerSources& sources) : m_sources(sources) {}

void BatteryMonitor::start() {
    if (m_started) return;
    m_started = true;
    read(true);
    std::weak_ptr<int> alive = m_alive;
    m_source = m_sources.watchSources([this, alive] {
        if (alive.lock()) read(false);
    });
    m_sources.watchLowPowerMode([this, alive] {
        if (alive.lock()) read(false);
    });
}

BatteryState
BatteryMonitor::stateFrom(const std::optional<std::vector<std::optional<PowerSources::Description>>>& list,
                          bool lowPowerMode) {
    BatteryState s;
    s.lowPowerMode = lowPowerMode;
    if (!list) return s;
    for (const auto& entry : *list) {
        if (!entry) continue;
        const Description& d = *entry;
        const std::string* type = text(d, "Type");
        if (!type || *type != "InternalBattery") continue;

        const double current = static_cast<double>(integer(d, "Current Capacity").value_or(0));
        if (find(d, "Max Capacity")) {
            const double max = static_cast<double>(integer(d, "Max Capacity").value_or(100));
            s.level = max > 0 ? current / max : 0;
        } else {
            s.level = current / 100.0;
        }
        const std::string* powerState = text(d, "Power Source State");
        s.pluggedIn = powerState && *powerState == "AC Power";
        s.charging = boolean(d, "Is Charging");
        s.fullyCharged = boolean(d, "Is Charged");
        if (auto t = integer(d, "Time to Empty"); t && *t >= 1 && !s.pluggedIn)
            s.minutesToEmpty = clampToInt(*t);
        if (auto t = integer(d, "Time to Full Charge"); t && *t > 0 && s.charging)
            s.minutesToFull = clampToInt(*t);
        s.hasBattery = true;
    }
    return s;
}

void BatteryMonitor::read(bool initial) {
    const bool lowPower = m_sources.lowPowerMode();
    publish(stateFrom(m_sources.copy(), lowPower), initial);
}

void BatteryMonitor::publish(const BatteryState& next, bool initial) {
    if (next == state.get()) return;
    const BatteryState previous = state.get();
    state = next;
    if (initial || !next.hasBattery) return;
    if (next.pluggedIn != previous.pluggedIn && onPlugChange) onPlugChange(next);
    if (next.pluggedIn) {
        m_lastAlertThreshold.reset();
        return;
    }
    const long long percent = percentOf(next.level);
    bool alert = false;
    if (percent <= 10) {
        if (m_lastAlertThreshold != 10) {
            m_lastAlertThreshold = 10;
            alert = true;
        }
    } else if (percent <= 20) {
        if (!m_lastAlertThreshold) {
            m_lastAlertThreshold = 20;
            alert = true;
        }
    }
    if (alert && onLow) onLow(next);
}

} // namespace vanto
