#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "Core/Published.h"
#include "Model/Services/BatteryState.h"
#include "Ports/PowerSources.h"

namespace vanto {

// Follows the machine's battery and power source, and tells the hub when the cable is plugged in or
// out and when the battery runs low. Main thread only.
class BatteryMonitor {
public:
    // The ports are not touched before start(), so a monitor that is never started reads nothing.
    explicit BatteryMonitor(PowerSources& sources);
    BatteryMonitor(const BatteryMonitor&) = delete;
    BatteryMonitor& operator=(const BatteryMonitor&) = delete;

    Published<BatteryState> state;
    std::function<void(const BatteryState&)> onPlugChange;
    std::function<void(const BatteryState&)> onLow;

    // Reads once without callbacks, then follows the system. Runs once; later calls do nothing.
    void start();

    // The threshold (20 or 10) of the last low-battery alert since the cable was last plugged in.
    std::optional<int> lastAlertThreshold() const { return m_lastAlertThreshold; }
    // Whether power-source change notices arrive (false leaves only low-power-mode changes).
    bool hasSource() const { return m_source; }

    void read(bool initial);
    void publish(const BatteryState& next, bool initial);

    // The state a list of power-source descriptions gives; no list gives the no-battery state.
    static BatteryState
    stateFrom(const std::optional<std::vector<std::optional<PowerSources::Description>>>& list,
              bool lowPowerMode);

private:
    PowerSources& m_sources;
    bool m_started = false;
    bool m_source = false;
    std::optional<int> m_lastAlertThreshold;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace vanto
