/*
 * Gets the keyboard for its window before the line edit needs it, and passes Return, Escape and
 * focus changes to optional callbacks. The text is left as it is on submit; clearing it is up to
 * the callback's owner.
 */
#include "UI/Cards/TaskField.h"

#include <QKeyEvent>

#include "Ports/PanelWindow.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Palette.h"

namespace vanto {

namespace {
void askForKeyboard(QWidget* w) {
    // A window that is not a panel is activated in the usual way instead.
    if (auto* panel = dynamic_cast<PanelWindow*>(w->window())) {
        if (!panel->isKey()) panel->makeKey();
    } else {
        w->window()->activateWindow();
    }
}
} // namespace

TaskField::TaskField(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setFont(Fonts::text(11));
    setPlaceholderText(QStringLiteral("Add a task, like \u201CCall mom at 5pm\u201D"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, Qt::white);
    pal.setColor(QPalette::PlaceholderText, Paint::qcolor(Palette::faint()));
    pal.setColor(QPalette::Highlight, Paint::qcolor(Palette::systemBlue()));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(pal);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TaskField::takeFocus() {
    // Asked for first, since Qt gives a widget in an inactive window the focus only once that
    // window becomes active.
    askForKeyboard(this);
    setFocus(Qt::OtherFocusReason);
}

void TaskField::mousePressEvent(QMouseEvent* e) {
    askForKeyboard(this);
    QLineEdit::mousePressEvent(e);
}

void TaskField::keyPressEvent(QKeyEvent* e) {
    // Return and keypad Enter stop here, with or without a callback, so QLineEdit does not emit
    // returnPressed.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (onSubmit) onSubmit();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        if (onEscape) onEscape();
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TaskField::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (onFocus) onFocus(true);
}

// Qt also reports focus lost when the window is deactivated or a popup opens, so false does not
// always mean the user chose another widget.
void TaskField::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    if (onFocus) onFocus(false);
}

} // namespace vanto
