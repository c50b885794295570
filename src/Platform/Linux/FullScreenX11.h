#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QRect>
#include <xcb/xcb.h>

namespace vanto {

// Where the active window covers its display in full-screen mode, as the window manager reports it
// (_NET_ACTIVE_WINDOW and its _NET_WM_STATE). Empty while no full-screen window is active, and always
// on desktops other than X11.
class FullScreenX11 final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    static FullScreenX11& instance();

    QRect activeFullScreen() const { return m_rect; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

signals:
    void changed();

private:
    FullScreenX11();
    void refresh();
    void watchWindow(xcb_window_t w);

    xcb_connection_t* m_conn = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_window_t m_active = XCB_NONE;
    xcb_atom_t m_activeAtom = XCB_NONE;
    xcb_atom_t m_stateAtom = XCB_NONE;
    xcb_atom_t m_fullScreenAtom = XCB_NONE;
    bool m_refreshPending = false;
    QRect m_rect;
};

} // namespace vanto
