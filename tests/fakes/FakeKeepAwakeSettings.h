/*
 * Keeps the keep-awake settings in plain public fields, so a test sets the starting state directly
 * and reads back what the two setters stored; nothing is persisted and no change is announced.
 */
#pragma once

#include "Model/Services/KeepAwake.h"

namespace vanto::test {

class FakeKeepAwakeSettings final : public KeepAwakeSettings {
public:
    bool awakeScreenOn() const override { return screenOn; }
    bool awakeLidClosed() const override { return lidClosed; }
    void setAwakeLidClosed(bool on) override { lidClosed = on; }
    bool awakeStopLowBattery() const override { return stopLowBattery; }
    bool disabledSleepFlag() const override { return flag; }
    void setDisabledSleepFlag(bool on) override { flag = on; }

    bool screenOn = true;
    bool lidClosed = false;
    bool stopLowBattery = true;
    bool flag = false;
};

} // namespace vanto::test
