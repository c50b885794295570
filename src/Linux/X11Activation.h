#pragma once

#include <xcb/xcb.h>

namespace vanto::X11Activation {

// Whether a window manager that follows the desktop's window rules runs (_NET_SUPPORTING_WM_CHECK
// names a live window and _NET_ACTIVE_WINDOW is among what it supports).
bool managerCanActivate();
// The window is mapped and on screen.
bool isViewable(xcb_window_t window);
// Asks the window manager to make the window active and give it the keyboard. The request is
// made as the user's own (source "pager"), which focus-stealing prevention lets through; a
// manager may still refuse. False where there is no X server or the window is not viewable.
bool requestActive(xcb_window_t window);

} // namespace vanto::X11Activation
