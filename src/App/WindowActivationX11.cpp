/*
 * Asks the window manager to activate a window, repeating on a timer until the request is taken,
 * the window is hidden or destroyed, or the tries run out.
 */
#include "App/WindowActivationX11.h"

#include <QTimer>
#include <QWidget>

#include "Linux/X11Activation.h"

namespace vanto {

namespace {
constexpr int kRetryMs = 25;
// 80 waits of 25 ms make 2000 ms.
constexpr int kTries = 80;
} // namespace

void WindowActivationX11::bringToFront(QWidget& window) {
    if (!X11Activation::managerCanActivate()) return;
    attempt(QPointer<QWidget>(&window), 0);
}

void WindowActivationX11::attempt(QPointer<QWidget> window, int tries) {
    if (!window || !window->isVisible()) return;
    if (X11Activation::requestActive(static_cast<xcb_window_t>(window->winId()))) return;
    if (tries >= kTries) return;
    QTimer::singleShot(kRetryMs, this, [this, window, tries] { attempt(window, tries + 1); });
}

} // namespace vanto
