#pragma once

#include "Ports/HapticFeedback.h"

namespace vanto::test {

// Counts the ticks asked for.
class FakeHapticFeedback final : public HapticFeedback {
public:
    bool available() const override { return works; }
    bool tick() override {
        ++ticks;
        return works;
    }
    int ticks = 0;
    bool works = true;
};

} // namespace vanto::test
