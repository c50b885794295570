/*
 * Watches the events of the whole application and keeps the set of open popups, so that onBegin
 * and onEnd come in pairs for each popup.
 */
#include "App/MenuTracker.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>

namespace vanto {

namespace {
// Menus, and the popovers that views show as popup windows.
bool isPopup(QObject* o) {
    if (qobject_cast<QMenu*>(o)) return true;
    auto* w = qobject_cast<QWidget*>(o);
    return w && w->isWindow() && w->windowType() == Qt::Popup;
}
} // namespace

MenuTracker::MenuTracker(QObject* parent) : QObject(parent) {}

void MenuTracker::install() { qApp->installEventFilter(this); }

bool MenuTracker::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && isPopup(watched)) {
        if (type == QEvent::Show) {
            if (m_open.insert(watched).second) {
                // The pointer serves only as a key in the set, because the widget part is already
                // destroyed when this signal arrives.
                connect(watched, &QObject::destroyed, this, [this](QObject* gone) { closed(gone); });
                if (onBegin) onBegin();
            }
        } else {
            closed(watched);
        }
    }
    return QObject::eventFilter(watched, event);
}

void MenuTracker::closed(QObject* menu) {
    if (m_open.erase(menu) == 0) return;
    // Without this, each reopening would add another destroyed connection.
    QObject::disconnect(menu, nullptr, this, nullptr);
    if (onEnd) onEnd();
}

} // namespace vanto
