#pragma once

#include <QAbstractButton>

#include "UI/Controls/Hover.h"

namespace vanto {

// A button that draws itself anew as the pointer comes over it and goes; hovered() tells which.
class HoverButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit HoverButton(QWidget* parent = nullptr) : QAbstractButton(parent) {}
    bool hovered() const { return m_hover.on(); }

private:
    Hover m_hover{*this};
};

} // namespace vanto
