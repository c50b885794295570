#pragma once

#include "Ports/SystemBeep.h"

namespace vanto {

// The bell of the display server through Qt (on X11 the keyboard bell). Unavailable without a
// display, as under the offscreen platform.
class SystemBeepQt final : public SystemBeep {
public:
    bool available() const override;
    void beep() override;
};

} // namespace vanto
