#pragma once

#include "UI/Notch/DesktopWindows.h"

namespace vanto {

// The desktop's windows as the X11 window manager reports them.
class DesktopWindowsX11 final : public DesktopWindows {
public:
    DesktopWindowsX11();
    QRect activeFullScreen() const override;
    quintptr inputFocus() const override;
    void setInputFocus(quintptr window) override;
    QRect toQt(const Rect& r) const override;
    Rect fromQt(const QRect& r) const override;
};

} // namespace vanto
