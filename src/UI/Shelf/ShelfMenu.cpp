/*
 * Creates an empty, dark-coloured menu for the caller to fill with actions and pop up.
 */
#include "UI/Shelf/ShelfMenu.h"

#include <QMenu>
#include <QPalette>

namespace vanto::ShelfMenu {

QMenu* make() {
    auto* menu = new QMenu;
    // The menu has no parent, so closing it is what frees it; callers must not delete it or use
    // the pointer after that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPalette pal = menu->palette();
    const QColor back(0x26, 0x26, 0x28), ink(Qt::white), faint(0x80, 0x80, 0x84), hilite(0x3a, 0x5f, 0xd0);
    // Both groups get the same colours, so the menu looks alike whether or not its window is
    // active.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Window, back);
        pal.setColor(group, QPalette::Base, back);
        pal.setColor(group, QPalette::WindowText, ink);
        pal.setColor(group, QPalette::Text, ink);
        pal.setColor(group, QPalette::ButtonText, ink);
        pal.setColor(group, QPalette::Highlight, hilite);
        pal.setColor(group, QPalette::HighlightedText, ink);
    }
    // Disabled entries differ only in their fainter text.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, faint);
    pal.setColor(QPalette::Disabled, QPalette::Window, back);
    menu->setPalette(pal);
    return menu;
}

} // namespace vanto::ShelfMenu
