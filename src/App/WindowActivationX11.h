#pragma once

#include <QObject>
#include <QPointer>

#include "UI/Settings/WindowActivation.h"

class QWidget;

namespace vanto {

// Brings a window to the front through the X11 window manager. A window just shown is not on
// screen until the manager has mapped it, so the request waits for that (at most two seconds).
// Without a window manager Qt's own activation already gave the window the keyboard.
class WindowActivationX11 final : public QObject, public WindowActivation {
    Q_OBJECT
public:
    void bringToFront(QWidget& window) override;

private:
    void attempt(QPointer<QWidget> window, int tries);
};

} // namespace vanto
