#pragma once

#include "Ports/PowerSources.h"

namespace vanto {

// No power information: copy() gives nothing, which reads as a machine without a battery.
class UnavailablePowerSources final : public PowerSources {
public:
    bool available() const override { return false; }
    std::optional<std::vector<std::optional<Description>>> copy() override { return std::nullopt; }
    bool lowPowerMode() override { return false; }
    bool watchSources(std::function<void()>) override { return false; }
    bool watchLowPowerMode(std::function<void()>) override { return false; }
};

} // namespace vanto
