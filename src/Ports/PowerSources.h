#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vanto {

// The machine's power sources, described with the keys the battery monitor reads ("Type",
// "Current Capacity", "Max Capacity", "Power Source State", "Is Charging", "Is Charged",
// "Time to Empty", "Time to Full Charge").
class PowerSources {
public:
    using Value = std::variant<long long, double, bool, std::string>;
    using Description = std::map<std::string, Value>;

    virtual ~PowerSources() = default;

    // False when the machine's power information can't be read at all: copy() then gives nothing,
    // which the monitor takes as a machine without a battery.
    virtual bool available() const = 0;

    // Every power source in the system's order; a source whose description can't be read is an
    // empty optional. Nothing when the list itself can't be read.
    virtual std::optional<std::vector<std::optional<Description>>> copy() = 0;

    // The system's low-power mode; false where the system has none, and while the system has not
    // said yet (watchLowPowerMode's fn runs when it turns out to be on).
    virtual bool lowPowerMode() = 0;

    // Calls fn on the main thread whenever the power sources change, for the life of this object.
    // False when no change notice can be had (then fn is never called).
    virtual bool watchSources(std::function<void()> fn) = 0;
    // Calls fn on the main thread whenever low-power mode is switched. False when it can't be followed.
    virtual bool watchLowPowerMode(std::function<void()> fn) = 0;
};

} // namespace vanto
