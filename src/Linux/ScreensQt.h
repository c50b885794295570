#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <xcb/xcb.h>

#include "Ports/Screens.h"
#include "Ports/SleepEvents.h"

class QScreen;

namespace vanto {

class ActiveWindowX11;

// Displays from QScreen; wake from the system's sleep events; workspace switches from the root
// window's _NET_CURRENT_DESKTOP on X11. Displays carry no notch here.
class ScreensQt final : public QObject, public Screens, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    ScreensQt(SleepEvents& sleep, ActiveWindowX11& activeWindow);
    ~ScreensQt() override;

    bool available() const override;
    bool canSeeWake() const override { return m_seesWake; }
    std::vector<ScreenDesc> screens() const override;
    std::optional<std::size_t> mainIndex() const override;

    // A display's number: a stable hash of its connector name, 0 for a nameless display.
    static std::uint32_t displayNumber(const QString& name);

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    void watch(QScreen* s);
    void changed();
    void watchWorkspace();

    ActiveWindowX11& m_activeWindow;
    bool m_seesWake = false;
    Subscription m_wake;
    bool m_changePending = false;
    xcb_atom_t m_currentDesktop = XCB_NONE;
    xcb_window_t m_root = XCB_NONE;
};

} // namespace vanto
