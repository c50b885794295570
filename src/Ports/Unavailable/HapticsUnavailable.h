#pragma once

#include "Ports/HapticFeedback.h"

namespace vanto {

// Linux offers no way to drive a trackpad's actuator: nothing is ever felt.
class HapticsUnavailable final : public HapticFeedback {
public:
    bool available() const override { return false; }
    bool tick() override { return false; }
};

} // namespace vanto
