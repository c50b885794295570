/*
 * Turns X11 property changes into a cached rectangle and full-screen flag. The constructor looks
 * up the atoms, watches the root window and takes a first reading; from then on the event filter
 * picks out relevant changes and queues a refresh. refresh asks the server anew and emits changed
 * only when the result differs. Without an X11 connection no filter is installed and the rectangle
 * stays empty.
 */
#include "Linux/ActiveWindowX11.h"

#include <QGuiApplication>
#include <cstdlib>

#include "Linux/X11.h"

namespace vanto {

ActiveWindowX11::ActiveWindowX11() {
    m_conn = X11::connection();
    if (!m_conn) return;
    m_root = X11::root();
    m_activeAtom = X11::atom("_NET_ACTIVE_WINDOW");
    m_stateAtom = X11::atom("_NET_WM_STATE");
    m_fullScreenAtom = X11::atom("_NET_WM_STATE_FULLSCREEN");
    X11::watchProperties(m_root);
    qGuiApp->installNativeEventFilter(this);
    refresh();
}

bool ActiveWindowX11::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t") return false;
    auto* ev = static_cast<xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client, so it is masked off before the type is
    // compared.
    if ((ev->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    auto* pn = reinterpret_cast<xcb_property_notify_event_t*>(ev);
    const bool relevant = (pn->window == m_root && pn->atom == m_activeAtom) ||
                          (pn->window == m_active && m_active != XCB_NONE && pn->atom == m_stateAtom);
    // A burst of changes shares one queued refresh. refresh clears the flag before it reads, so a
    // later change queues another.
    if (relevant && !m_refreshPending) {
        m_refreshPending = true;
        QMetaObject::invokeMethod(
            this, [this] { refresh(); }, Qt::QueuedConnection);
    }
    return false;
}

void ActiveWindowX11::refresh() {
    m_refreshPending = false;
    if (!m_conn) return;
    const auto active = X11::property32(m_conn, m_root, m_activeAtom, XCB_ATOM_WINDOW);
    const xcb_window_t w = active.empty() ? XCB_NONE : active.front();
    if (w != m_active) {
        m_active = w;
        // Watched before its state is read below, so that a change in between still brings an
        // event.
        if (w != XCB_NONE) X11::watchProperties(w);
    }
    QRect rect;
    bool full = false;
    if (w != XCB_NONE) {
        for (uint32_t a : X11::property32(m_conn, w, m_stateAtom, XCB_ATOM_ATOM))
            full = full || a == m_fullScreenAtom;
        // The window can vanish at any moment; a missing reply leaves the rectangle empty.
        if (auto* geo = xcb_get_geometry_reply(m_conn, xcb_get_geometry(m_conn, w), nullptr)) {
            // Geometry is relative to the parent, which may be the window manager's frame, so the
            // window's own corner is translated to the root.
            auto* at = xcb_translate_coordinates_reply(
                m_conn, xcb_translate_coordinates(m_conn, w, m_root, 0, 0), nullptr);
            if (at) {
                // The server counts device pixels; windows are placed in Qt's logical ones.
                const qreal dpr = qGuiApp->devicePixelRatio();
                // At a ratio of 2, a window 2880 device pixels wide becomes 1440 wide.
                rect = QRect(qRound(at->dst_x / dpr), qRound(at->dst_y / dpr), qRound(geo->width / dpr),
                             qRound(geo->height / dpr));
                std::free(at);
            }
            std::free(geo);
        }
    }
    if (rect != m_rect || full != m_fullScreen) {
        m_rect = rect;
        m_fullScreen = full;
        emit changed();
    }
}

} // namespace vanto
