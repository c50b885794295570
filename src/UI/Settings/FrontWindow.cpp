/*
 * Restores, shows, raises and activates a window through Qt, then asks the optional
 * WindowActivation to bring it forward too.
 */
#include "UI/Settings/FrontWindow.h"

#include <QWidget>

#include "UI/Settings/WindowActivation.h"

namespace vanto {

void bringToFront(QWidget& window, WindowActivation* activation) {
    if (window.isMinimized()) window.showNormal();
    window.show();
    window.raise();
    window.activateWindow();
    if (activation) activation->bringToFront(window);
}

} // namespace vanto
