/*
 * Gives menus and popovers a fixed dark look and ties their life to their own closing and to the
 * view that opened them. The PanelMenu constructor and PanelPopup::show() both go through
 * attach(), which sets all of this up. Since a popup deletes itself on close, callers must not use
 * a plain pointer to it afterwards.
 */
#include "UI/Controls/PanelMenu.h"

#include <QStyle>
#include <QStyleFactory>

#include "UI/Controls/Fonts.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Palette.h"

namespace vanto {

namespace {

QPalette darkPalette() {
    QPalette p;
    const QColor back(30, 30, 32), ink = Paint::white(0.92), dimInk = Paint::white(0.35);
    // A colour missing from one group would fall back to the default palette there, so all three
    // are filled; only the text tones differ when disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool off = group == QPalette::Disabled;
        p.setColor(group, QPalette::Window, back);
        p.setColor(group, QPalette::Base, back);
        p.setColor(group, QPalette::AlternateBase, back.lighter(115));
        p.setColor(group, QPalette::Button, QColor(44, 44, 46));
        p.setColor(group, QPalette::WindowText, off ? dimInk : ink);
        p.setColor(group, QPalette::Text, off ? dimInk : ink);
        p.setColor(group, QPalette::ButtonText, off ? dimInk : ink);
        p.setColor(group, QPalette::BrightText, Qt::white);
        p.setColor(group, QPalette::Highlight, Paint::qcolor(Palette::systemBlue()));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
        p.setColor(group, QPalette::Light, QColor(70, 70, 72));
        p.setColor(group, QPalette::Midlight, QColor(58, 58, 60));
        p.setColor(group, QPalette::Mid, QColor(50, 50, 52));
        p.setColor(group, QPalette::Dark, QColor(20, 20, 20));
        p.setColor(group, QPalette::Shadow, Qt::black);
    }
    return p;
}

// The desktop's own style may draw menus in its own colours; this one follows the palette.
QStyle* paletteStyle() {
    static QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"));
    return style;
}

} // namespace

// The owner goes to attach() and not to QMenu, because a parent would delete the menu along with
// itself.
PanelMenu::PanelMenu(QWidget* owner) : QMenu(nullptr) {
    PanelPopup::attach(this, owner);
}

void PanelMenu::open(const QPoint& globalPos) { popup(globalPos); }

void PanelMenu::applyDarkLook(QWidget* popup) {
    // setStyle does not take ownership, so one style serves every popup and must stay alive. If
    // Fusion cannot be created, the palette and font still apply.
    if (QStyle* style = paletteStyle()) popup->setStyle(style);
    popup->setPalette(darkPalette());
    popup->setFont(Fonts::text(13));
}

namespace PanelPopup {

void attach(QWidget* popup, QWidget* owner) {
    popup->setAttribute(Qt::WA_DeleteOnClose);
    PanelMenu::applyDarkLook(popup);
    // The popup is also the connection's context: if it is deleted first, the connection goes with
    // it and the lambda never sees a dangling pointer.
    if (owner) QObject::connect(owner, &QObject::destroyed, popup, [popup] { popup->close(); });
}

void show(QWidget* popover, QWidget* owner, const QPoint& globalPos) {
    // Changing window flags hides a widget, so this comes before show().
    popover->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    attach(popover, owner);
    popover->move(globalPos);
    popover->show();
}

} // namespace PanelPopup

} // namespace vanto
