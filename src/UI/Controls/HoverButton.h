#pragma once

#include <QAbstractButton>

namespace vanto {

// A button that draws itself anew as the pointer comes over it and goes; hovered() tells which.
class HoverButton : public QAbstractButton {
    Q_OBJECT
public:
    using QAbstractButton::QAbstractButton;
    bool hovered() const { return m_hover; }

protected:
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    bool m_hover = false;
};

} // namespace vanto
