#pragma once

namespace vanto {

// One short tick felt on the pointing device. Failure: without an actuator tick() answers false and
// nothing is felt.
class HapticFeedback {
public:
    virtual ~HapticFeedback() = default;
    virtual bool available() const = 0;
    // True when the tick was played.
    virtual bool tick() = 0;
};

} // namespace vanto
