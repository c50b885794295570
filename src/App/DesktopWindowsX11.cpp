/*
 * Answers the notch's questions about windows from the active-window watcher, the X11 helpers and
 * ScreenSpace, keeping no state of its own.
 */
#include "App/DesktopWindowsX11.h"

#include "Linux/ActiveWindowX11.h"
#include "Linux/X11.h"

namespace vanto {

DesktopWindowsX11::DesktopWindowsX11(ActiveWindowX11& activeWindow) : m_activeWindow(activeWindow) {
    // Signal to signal: listeners of the base class hear each change without knowing about X11.
    connect(&m_activeWindow, &ActiveWindowX11::changed, this, &DesktopWindows::activeChanged);
}

QRect DesktopWindowsX11::activeFullScreen() const { return m_activeWindow.activeFullScreen(); }

quintptr DesktopWindowsX11::inputFocus() const { return X11::inputFocus(); }

void DesktopWindowsX11::setInputFocus(quintptr window) { X11::setInputFocus(static_cast<xcb_window_t>(window)); }

QRect DesktopWindowsX11::toQt(const Rect& r) const { return ScreenSpace::toQt(r); }

Rect DesktopWindowsX11::fromQt(const QRect& r) const { return ScreenSpace::fromQt(r); }

} // namespace vanto
