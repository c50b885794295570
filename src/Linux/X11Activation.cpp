/*
 * Finds out whether a window manager can activate windows, and asks it to do so with a client
 * message. Without an X connection each function returns false. requestActive() checks the window
 * with isViewable() but does not call managerCanActivate(), so that question is the caller's to
 * ask. Its true result means the message was sent, not that the window became active.
 */
#include "Linux/X11Activation.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Linux/X11.h"

namespace vanto::X11Activation {

namespace {

constexpr uint32_t kSourcePager = 2;

} // namespace

bool managerCanActivate() {
    xcb_connection_t* c = X11::connection();
    if (!c) return false;
    const auto check =
        X11::property32(c, X11::root(), X11::atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (check.empty() || check.front() == XCB_NONE) return false;
    // A stale entry left by a manager that has gone names a window that no longer exists.
    const auto self =
        X11::property32(c, check.front(), X11::atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    // The manager's window has to name itself: if the root names window 5, window 5 must hold 5
    // too.
    if (self.empty() || self.front() != check.front()) return false;
    const auto supported = X11::property32(c, X11::root(), X11::atom("_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return std::find(supported.begin(), supported.end(), X11::atom("_NET_ACTIVE_WINDOW")) != supported.end();
}

bool isViewable(xcb_window_t window) {
    xcb_connection_t* c = X11::connection();
    if (!c || window == XCB_NONE) return false;
    auto* attrs = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    if (!attrs) return false;
    const bool viewable = attrs->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attrs);
    return viewable;
}

bool requestActive(xcb_window_t window) {
    xcb_connection_t* c = X11::connection();
    if (!c || !isViewable(window)) return false;
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = window;
    ev.type = X11::atom("_NET_ACTIVE_WINDOW");
    ev.data.data32[0] = kSourcePager;
    ev.data.data32[1] = XCB_CURRENT_TIME;
    ev.data.data32[2] = XCB_NONE;
    // The event goes to the root window with the substructure masks, which is where a window
    // manager listens; ev.window tells it which window is meant.
    xcb_send_event(c, 0, X11::root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
    return true;
}

} // namespace vanto::X11Activation
