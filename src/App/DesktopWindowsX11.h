#pragma once

#include "UI/Notch/DesktopWindows.h"

namespace vanto {

class ActiveWindowX11;

// The desktop's windows as the X11 window manager reports them.
class DesktopWindowsX11 final : public DesktopWindows {
public:
    explicit DesktopWindowsX11(ActiveWindowX11& activeWindow);
    QRect activeFullScreen() const override;
    quintptr inputFocus() const override;
    void setInputFocus(quintptr window) override;
    QRect toQt(const Rect& r) const override;
    Rect fromQt(const QRect& r) const override;

private:
    ActiveWindowX11& m_activeWindow;
};

} // namespace vanto
