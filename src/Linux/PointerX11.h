#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPoint>
#include <QTimer>
#include <vector>
#include <xcb/xcb.h>

#include "Ports/PointerMonitor.h"

namespace vanto {

// The pointer on X11: XInput2 raw events selected on the root window arrive for every application,
// even while another holds a grab; their position comes from QCursor. Drags of content are counted
// by ownership changes of the XdndSelection selection, which every drag source takes (XFixes).
// Nothing runs while the pointer rests.
class PointerX11 final : public QObject, public PointerMonitor, public QAbstractNativeEventFilter {
public:
    PointerX11();
    ~PointerX11() override;

    bool available() const override;
    bool start(Handler handler) override;
    Point location() const override;
    bool anyButtonPressed() const override;
    std::uint64_t dragChangeCount() const override { return m_dragCount; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    bool selectRawEvents();
    void selectDragOwner();
    void loadButtonMap();
    int logicalButton(uint32_t detail) const;
    void onRawButton(bool press, uint32_t detail);
    void onRawMotion();
    void deliver(PointerEvent e);
    void deliverMotion();
    bool overOwnInputWindow(const QPoint& p) const;

    xcb_connection_t* m_conn = nullptr;
    xcb_window_t m_root = XCB_NONE;
    uint8_t m_xiOpcode = 0;
    uint8_t m_xfixesEvent = 0;
    bool m_hasXfixes = false;
    xcb_atom_t m_xdnd = XCB_NONE;
    std::vector<uint8_t> m_buttonMap;
    Handler m_handler;
    bool m_started = false;
    bool m_leftDown = false;
    QTimer m_motion; // one move per turn of the event loop, without allocating per burst
    // While an event is being handled, its position answers location() without asking the server again.
    bool m_inDelivery = false;
    QPoint m_deliveryPos;
    std::uint64_t m_dragCount = 0;
};

} // namespace vanto
