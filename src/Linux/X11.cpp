/*
 * Wraps a few xcb calls on the connection Qt already holds, and converts between Qt's downward
 * coordinates and the model's upward ones. Except for property32(), which is handed its
 * connection, the X functions fetch it through connection() and give XCB_NONE or do nothing when
 * it is null. Queries wait for the server's reply, copy out the value and free the reply. The
 * conversions share flipBase(), read afresh on each call, so they follow a change of the primary
 * display.
 */
#include "Linux/X11.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace vanto::X11 {

xcb_connection_t* connection() {
    auto* app = qGuiApp;
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t root() {
    auto* c = connection();
    if (!c) return XCB_NONE;
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    return it.rem ? it.data->root : XCB_NONE;
}

xcb_atom_t atom(const char* name) {
    auto* c = connection();
    if (!c) return XCB_NONE;
    // The 0 is only_if_exists: a name nobody has interned yet gets a new atom instead of XCB_NONE.
    auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    if (!reply) return XCB_NONE;
    const xcb_atom_t a = reply->atom;
    std::free(reply);
    return a;
}

void watchProperties(xcb_window_t window) {
    auto* c = connection();
    if (!c || window == XCB_NONE) return;
    uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Changing the event mask replaces this client's whole mask for the window, so the current one
    // is merged in first. Without that, Qt would stop hearing other events of its own windows.
    if (auto* attrs = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr)) {
        mask |= attrs->your_event_mask;
        std::free(attrs);
    }
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
}

std::vector<uint32_t> property32(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type) {
    std::vector<uint32_t> out;
    auto* reply = xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, type, 0, 1024), nullptr);
    if (!reply) return out;
    if (reply->format == 32) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        // The length is in bytes: 12 bytes make 3 values.
        out.assign(v, v + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return out;
}

xcb_window_t inputFocus() {
    auto* c = connection();
    if (!c) return XCB_NONE;
    auto* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    if (!reply) return XCB_NONE;
    const xcb_window_t w = reply->focus;
    std::free(reply);
    return w;
}

void setInputFocus(xcb_window_t window) {
    auto* c = connection();
    if (!c || window == XCB_NONE) return;
    // A window that went away meanwhile only earns an error event, which Qt ignores.
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    xcb_flush(c);
}

} // namespace vanto::X11

namespace vanto::ScreenSpace {

double flipBase() {
    QScreen* primary = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!primary) return 0;
    const QRect g = primary->geometry();
    return double(g.y()) + double(g.height());
}

// The model's y is the rectangle's lower edge: with a base of 1080, a Qt rectangle at y 100 and 50
// high gets 1080 - 150 = 930.
Rect fromQt(const QRect& r) {
    const double h0 = flipBase();
    return Rect{double(r.x()), h0 - (double(r.y()) + double(r.height())), double(r.width()),
                double(r.height())};
}

QRect toQt(const Rect& r) {
    const double h0 = flipBase();
    return QRect(int(std::lround(r.x)), int(std::lround(h0 - (r.y + r.height))), int(std::lround(r.width)),
                 int(std::lround(r.height)));
}

Point pointFromQt(const QPoint& p) {
    // With a base of 1080, pixel row 0 becomes 1079.5, just below the top edge.
    return Point{double(p.x()) + 0.5, flipBase() - double(p.y()) - 0.5};
}

} // namespace vanto::ScreenSpace
