#pragma once

#include <QMenu>
#include <QPoint>

namespace vanto {

// A menu shown from a view of the notch panel. The panel can close or be rebuilt while the menu is
// up, so the menu is never the view's child and never runs a loop of its own: it is a window of its
// own, opened with open() (which returns at once), deleted once it closes, and closed when the view
// that opened it goes. Its actions capture only what outlives that view (services, settings, the
// notch context) or a QPointer to it. It is drawn dark, like the panel.
class PanelMenu : public QMenu {
    Q_OBJECT
public:
    // owner: the view that opens the menu; none for a menu that no view holds.
    explicit PanelMenu(QWidget* owner = nullptr);
    // Pops the menu up with its top-left at the global position, without blocking.
    void open(const QPoint& globalPos);

    // The panel's dark look, for menus and popovers alike.
    static void applyDarkLook(QWidget* popup);
};

// A popover: any widget shown as a popup window beside a view of the panel, under the rules of
// PanelMenu (a window of its own, deleted once closed, closed when its owner goes, drawn dark). Like
// a menu it keeps an open panel open while it is up.
namespace PanelPopup {
// Shows the popover (made without a parent) with its top-left at the global position; returns at once.
void show(QWidget* popover, QWidget* owner, const QPoint& globalPos);
// Makes a widget behave as a popover of owner, as show() does, without showing it.
void attach(QWidget* popup, QWidget* owner);
} // namespace PanelPopup

} // namespace vanto
