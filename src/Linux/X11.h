#pragma once

#include <QPoint>
#include <QRect>
#include <vector>
#include <xcb/xcb.h>

#include "Core/Geometry.h"

namespace vanto::X11 {

// Qt's own connection to the X server, or null on any other windowing system (offscreen, Wayland).
// Touching xcb without this check crashes there.
xcb_connection_t* connection();
xcb_window_t root();
xcb_atom_t atom(const char* name);
// Adds property changes to what this client hears of a window, keeping what it heard before.
void watchProperties(xcb_window_t window);
// The 32-bit values of a window property of the given type (at most 1024), or nothing.
std::vector<uint32_t> property32(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type);
// The window holding the keyboard now (XCB_NONE when unknown), and giving it to a window.
xcb_window_t inputFocus();
void setInputFocus(xcb_window_t window);

} // namespace vanto::X11

namespace vanto::ScreenSpace {

// Qt places the primary display's top-left corner near the origin with y growing downward; the model
// works with y growing upward. Both flips go through the bottom edge of the primary display.
double flipBase();
Rect fromQt(const QRect& r);
QRect toQt(const Rect& r);
// A pointer position is a whole pixel: its centre is the point, so the top row lies inside a zone
// that reaches up to the top edge.
Point pointFromQt(const QPoint& p);

} // namespace vanto::ScreenSpace
