#include "Linux/HotKeysXcb.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <X11/keysym.h>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace vanto {

HotKeysXcb::HotKeysXcb() {
    // The offscreen platform answers a native interface too, without a connection: check both.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    m_conn = x11->connection();
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data->root;
    xcb_key_symbols_t* syms = xcb_key_symbols_alloc(m_conn);
    if (syms) {
        if (xcb_keycode_t* codes = xcb_key_symbols_get_keycode(syms, XK_n)) {
            m_code = codes[0];
            std::free(codes);
        }
        xcb_key_symbols_free(syms);
    }
    m_mods = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
    if (m_code == 0) m_conn = nullptr;
}

HotKeysXcb::~HotKeysXcb() {
    unregister();
    if (m_filtering && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool HotKeysXcb::registerToggle(std::function<void()> fn) {
    unregister();
    if (!m_conn) return false;
    if (!m_filtering) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filtering = true;
    }
    for (int extra :
         {0, int(XCB_MOD_MASK_LOCK), int(XCB_MOD_MASK_2), int(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2)}) {
        const auto mods = static_cast<std::uint16_t>(m_mods | extra);
        auto cookie =
            xcb_grab_key_checked(m_conn, 1, m_root, mods, m_code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* e = xcb_request_check(m_conn, cookie)) {
            // Another program holds the combination: take none of it.
            std::free(e);
            unregister();
            return false;
        }
        m_grabbed.push_back(mods);
    }
    m_fn = std::move(fn);
    return true;
}

void HotKeysXcb::unregister() {
    if (m_conn)
        for (std::uint16_t mods : m_grabbed)
            xcb_ungrab_key(m_conn, m_code, m_root, mods);
    if (m_conn && !m_grabbed.empty()) xcb_flush(m_conn);
    m_grabbed.clear();
    m_fn = nullptr;
    m_held = false;
}

bool HotKeysXcb::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || m_grabbed.empty()) return false;
    auto* ev = static_cast<xcb_generic_event_t*>(message);
    const auto type = ev->response_type & ~0x80;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
    auto* k = reinterpret_cast<xcb_key_press_event_t*>(ev);
    if (k->detail != m_code || k->event != m_root) return false;
    // Releases can come with the modifiers already let go: match them by key alone.
    if (type == XCB_KEY_RELEASE) {
        m_held = false;
        m_releasedAt = k->time;
        return true;
    }
    if ((k->state & ~(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2)) != m_mods) return false;
    // A held key repeats: as more presses (detectable repeat) or as a release and a press with the
    // same time. Only the first press of a hold toggles.
    const bool repeat = m_held || (m_releasedAt != 0 && k->time == m_releasedAt);
    m_held = true;
    if (!repeat && m_fn) QMetaObject::invokeMethod(QCoreApplication::instance(), m_fn, Qt::QueuedConnection);
    return true;
}

} // namespace vanto
