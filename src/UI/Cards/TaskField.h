#pragma once

#include <QLineEdit>
#include <functional>

namespace vanto {

// The one-line entry of the Tasks card. The notch panel does not take the keyboard by itself, so a
// click into the field asks the panel for it; the panel hands it back to the window that had it
// when it closes. Return submits, Escape is the card's to handle.
class TaskField : public QLineEdit {
    Q_OBJECT
public:
    explicit TaskField(QWidget* parent = nullptr);

    std::function<void()> onSubmit;
    std::function<void()> onEscape;
    std::function<void(bool focused)> onFocus;

    // Takes the keyboard for the panel (where it may have it) and puts it in the field.
    void takeFocus();

protected:
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
};

} // namespace vanto
