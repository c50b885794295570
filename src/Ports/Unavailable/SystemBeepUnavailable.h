#pragma once

#include "Ports/SystemBeep.h"

namespace vanto {

// No alert sound here.
class SystemBeepUnavailable final : public SystemBeep {
public:
    bool available() const override { return false; }
    void beep() override {}
};

} // namespace vanto
