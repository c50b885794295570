#pragma once

class QWidget;

namespace vanto {

// Brings one of this program's windows to the front with the keyboard, even while another
// program is active. Where the desktop refuses (a window manager that prevents focus stealing, a
// desktop without one), the window is still shown; it may stay behind the active one.
class WindowActivation {
public:
    virtual ~WindowActivation() = default;
    // The window is shown already; called again once the desktop has mapped it.
    virtual void bringToFront(QWidget& window) = 0;
};

} // namespace vanto
