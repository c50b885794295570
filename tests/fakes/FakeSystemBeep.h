/*
 * Makes no sound: beep() only adds to a public counter that a test reads.
 */
#pragma once

#include "Ports/SystemBeep.h"

namespace vanto::test {

// Counts beeps.
class FakeSystemBeep final : public SystemBeep {
public:
    ~FakeSystemBeep() override;
    int beeps = 0;
    bool available() const override { return true; }
    void beep() override { ++beeps; }
};

} // namespace vanto::test
