/*
 * Asks for a repaint as the pointer enters or leaves, then passes the event to QAbstractButton.
 */
#include "UI/Controls/HoverButton.h"

#include <QEnterEvent>

namespace vanto {

void HoverButton::enterEvent(QEnterEvent* e) {
    m_hover = true;
    update();
    QAbstractButton::enterEvent(e);
}

void HoverButton::leaveEvent(QEvent* e) {
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(e);
}

} // namespace vanto
