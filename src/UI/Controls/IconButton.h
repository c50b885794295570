#pragma once

#include <functional>
#include <string>

#include "UI/Controls/HoverButton.h"

namespace vanto {

// A round symbol button, `size` + 16 pt square, with a faint highlight while hovered. The symbol
// takes the foreground colour of its surroundings; the help text is its tooltip and its name.
class IconButton : public HoverButton {
    Q_OBJECT
public:
    IconButton(std::string symbol, double size, QString help, std::function<void()> action,
               QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // Another symbol and help text for the same action (play and pause).
    void setSymbol(std::string symbol, QString help);
    const std::string& symbol() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override;

private:
    std::string m_symbol;
    double m_size;
};

} // namespace vanto
