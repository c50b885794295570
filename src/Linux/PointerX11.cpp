/*
 * Turns raw X events into pointer events for one handler and counts changes of the drag
 * selection's owner. The constructor looks up the extensions, start() selects the events and
 * installs the filter, and from then on nativeEventFilter() sorts what arrives. Motion is held
 * back by a timer until the event loop's next turn, while buttons are delivered at once, after any
 * motion still pending. Both ways meet in deliver(), which fixes the position for the length of
 * the handler call.
 */
#include "Linux/PointerX11.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <xcb/xfixes.h>
#include <xcb/xinput.h>

#include "Linux/X11.h"

namespace vanto {

PointerX11::PointerX11() {
    m_motion.setSingleShot(true);
    m_motion.setInterval(0);
    connect(&m_motion, &QTimer::timeout, this, [this] { deliverMotion(); });
    m_conn = X11::connection();
    if (!m_conn) return;
    m_root = X11::root();
    // The extension data belongs to xcb's cache and must not be freed, unlike the replies read
    // elsewhere here.
    const xcb_query_extension_reply_t* xi = xcb_get_extension_data(m_conn, &xcb_input_id);
    if (xi && xi->present) m_xiOpcode = xi->major_opcode;
    const xcb_query_extension_reply_t* xf = xcb_get_extension_data(m_conn, &xcb_xfixes_id);
    if (xf && xf->present) {
        m_hasXfixes = true;
        m_xfixesEvent = xf->first_event;
    }
}

PointerX11::~PointerX11() {
    // The application object may already be gone at exit, and only a successful start() has
    // installed the filter.
    if (m_started && qGuiApp) qGuiApp->removeNativeEventFilter(this);
}

bool PointerX11::available() const {
    return m_conn && m_root != XCB_NONE && m_xiOpcode != 0;
}

bool PointerX11::start(Handler handler) {
    if (m_started || !available()) return false;
    // Selecting comes first because it can fail: then no handler is stored and no filter
    // installed, and start() may be tried again.
    if (!selectRawEvents()) return false;
    m_handler = std::move(handler);
    loadButtonMap();
    selectDragOwner();
    qGuiApp->installNativeEventFilter(this);
    m_started = true;
    return true;
}

bool PointerX11::selectRawEvents() {
    // Qt has already announced XInput 2.2 or later on this connection, which makes raw events reach
    // the root window regardless of grabs.
    struct {
        // The mask bits must follow the header directly in memory, since the request is sent from
        // the header's address. The length of 1 counts units of four bytes, which is the one
        // uint32_t.
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
           XCB_INPUT_XI_EVENT_MASK_RAW_MOTION | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS |
               XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE};
    auto cookie = xcb_input_xi_select_events_checked(m_conn, m_root, 1, &mask.head);
    if (xcb_generic_error_t* err = xcb_request_check(m_conn, cookie)) {
        std::free(err);
        return false;
    }
    return true;
}

void PointerX11::selectDragOwner() {
    if (!m_hasXfixes) return;
    m_xdnd = X11::atom("XdndSelection");
    if (m_xdnd == XCB_NONE) return;
    // XFixes expects a client to announce its version before its other requests. The answer is not
    // needed, so it is discarded instead of waited for.
    xcb_discard_reply(m_conn, xcb_xfixes_query_version(m_conn, 1, 0).sequence);
    xcb_xfixes_select_selection_input(m_conn, m_root, m_xdnd,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
    xcb_flush(m_conn);
}

void PointerX11::loadButtonMap() {
    // Raw events carry the physical button; a left-handed mapping swaps what counts as left.
    auto* reply = xcb_get_pointer_mapping_reply(m_conn, xcb_get_pointer_mapping(m_conn), nullptr);
    if (!reply) return;
    const uint8_t* map = xcb_get_pointer_mapping_map(reply);
    m_buttonMap.assign(map, map + xcb_get_pointer_mapping_map_length(reply));
    std::free(reply);
}

// The map is indexed from 0 but buttons count from 1. With a left-handed map of 3, 2, 1, physical
// button 1 gives 3, a right click. A button outside the map, or a map that could not be loaded,
// leaves the number as it is.
int PointerX11::logicalButton(uint32_t detail) const {
    if (detail >= 1 && detail <= m_buttonMap.size()) return m_buttonMap[detail - 1];
    return int(detail);
}

bool PointerX11::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t") return false;
    auto* ev = static_cast<xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client, so it is masked off before comparing.
    const uint8_t kind = ev->response_type & 0x7f;
    if (kind == XCB_GE_GENERIC) {
        auto* ge = reinterpret_cast<xcb_ge_generic_event_t*>(ev);
        // Generic events of other extensions share this response type; their event numbers mean
        // something only together with the extension's opcode.
        if (ge->extension != m_xiOpcode) return false;
        switch (ge->event_type) {
        // Watched, then passed on unchanged.
        case XCB_INPUT_RAW_MOTION:
            onRawMotion();
            break;
        case XCB_INPUT_RAW_BUTTON_PRESS:
        case XCB_INPUT_RAW_BUTTON_RELEASE: {
            auto* raw = reinterpret_cast<xcb_input_raw_button_press_event_t*>(ev);
            onRawButton(ge->event_type == XCB_INPUT_RAW_BUTTON_PRESS, raw->detail);
            break;
        }
        default:
            break;
        }
        return false;
    }
    if (m_hasXfixes && kind == m_xfixesEvent + XCB_XFIXES_SELECTION_NOTIFY) {
        auto* sn = reinterpret_cast<xcb_xfixes_selection_notify_event_t*>(ev);
        // Only this client asked about the drag selection: Qt's clipboard has no use for it.
        if (sn->window == m_root && sn->selection == m_xdnd) {
            ++m_dragCount;
            return true;
        }
    }
    return false;
}

void PointerX11::onRawMotion() {
    // A burst of motion between two turns of the event loop is one move.
    if (!m_motion.isActive()) m_motion.start();
}

void PointerX11::deliverMotion() {
    deliver(m_leftDown ? PointerEvent::leftDragged : PointerEvent::moved);
}

void PointerX11::onRawButton(bool press, uint32_t detail) {
    const int button = logicalButton(detail);
    // Left press and release and right press go on. Everything else stops here, before the pending
    // move is touched.
    if (button != 1 && !(button == 3 && press)) return;
    // A move still waiting for its turn happened before the press.
    if (m_motion.isActive()) {
        // The order matters: the move has to go out while m_leftDown still has its old value.
        // Motion followed by a left press gives moved, then leftDown; left to the timer, the same
        // motion would arrive after the press as leftDragged.
        m_motion.stop();
        deliverMotion();
    }
    if (button == 1) m_leftDown = press;
    deliver(button == 3 ? PointerEvent::rightDown : press ? PointerEvent::leftDown : PointerEvent::leftUp);
}

void PointerX11::deliver(PointerEvent e) {
    if (!m_handler) return;
    m_deliveryPos = QCursor::pos();
    m_inDelivery = true;
    // The second argument is true when the pointer is outside every visible window of this
    // application that accepts input.
    m_handler(e, !overOwnInputWindow(m_deliveryPos));
    m_inDelivery = false;
}

bool PointerX11::overOwnInputWindow(const QPoint& p) const {
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        // Windows that let clicks through do not count, as the click lands on whatever lies
        // beneath them.
        if (!w->isVisible() || (w->flags() & Qt::WindowTransparentForInput)) continue;
        if (w->geometry().contains(p)) return true;
    }
    return false;
}

Point PointerX11::location() const {
    return ScreenSpace::pointFromQt(m_inDelivery ? m_deliveryPos : QCursor::pos());
}

// Asks the server, at the cost of a round trip, instead of using m_leftDown, so it also covers the
// middle and right buttons and works before start(). Without a connection or a reply it reports no
// button.
bool PointerX11::anyButtonPressed() const {
    if (!m_conn) return false;
    auto* reply = xcb_query_pointer_reply(m_conn, xcb_query_pointer(m_conn, m_root), nullptr);
    if (!reply) return false;
    const bool down = reply->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3);
    std::free(reply);
    return down;
}

} // namespace vanto
