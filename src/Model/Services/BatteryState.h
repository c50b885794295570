#pragma once

#include <optional>

namespace vanto {

// The machine's internal battery and power source. Before the first read, and on a machine without
// a system battery, there is no battery at level 1.
struct BatteryState {
    bool hasBattery = false;
    double level = 1;       // charge as a fraction, normally 0 to 1
    bool pluggedIn = false; // running on external power
    bool charging = false;
    bool fullyCharged = false;
    std::optional<int> minutesToEmpty; // only while not plugged in and the system gives 1 or more
    std::optional<int> minutesToFull;  // only while charging and the system gives more than 0
    bool lowPowerMode = false;

    friend bool operator==(const BatteryState&, const BatteryState&) = default;
};

} // namespace vanto
