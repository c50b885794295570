#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QRect>
#include <xcb/xcb.h>

namespace vanto {

// The user's active window as the window manager reports it (_NET_ACTIVE_WINDOW, with its
// _NET_WM_STATE for full screen). Rectangles are empty while no window is active, and always on
// desktops other than X11. One watcher serves every backend that asks about the active window.
class ActiveWindowX11 final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    ActiveWindowX11();

    // The active window, in Qt's logical coordinates.
    QRect activeWindow() const { return m_rect; }
    // The same while it is in full-screen mode.
    QRect activeFullScreen() const { return m_fullScreen ? m_rect : QRect(); }

    // Reads the active window again now (a move of the window announces nothing).
    void refresh();

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

signals:
    void changed();

private:
    xcb_connection_t* m_conn = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_window_t m_active = XCB_NONE;
    xcb_atom_t m_activeAtom = XCB_NONE;
    xcb_atom_t m_stateAtom = XCB_NONE;
    xcb_atom_t m_fullScreenAtom = XCB_NONE;
    bool m_refreshPending = false;
    QRect m_rect;
    bool m_fullScreen = false;
};

} // namespace vanto
