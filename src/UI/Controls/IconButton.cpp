/*
 * Paints a symbol in a fixed square, on a circle while hovered, and runs the given action on a
 * click. The help text is set as tooltip and accessible name together, and setSymbol() compares
 * against that tooltip to skip needless repaints.
 */
#include "UI/Controls/IconButton.h"

#include <QPainter>
#include <cmath>

#include "UI/Controls/Paint.h"

namespace vanto {

IconButton::IconButton(std::string symbol, double size, QString help, std::function<void()> action,
                       QWidget* parent)
    : HoverButton(parent), m_symbol(std::move(symbol)), m_size(size) {
    setToolTip(help);
    setAccessibleName(help);
    setFocusPolicy(Qt::TabFocus);
    const int side = int(std::ceil(size + 16));
    setFixedSize(side, side);
    // An empty std::function would throw when called, so it is not connected.
    if (action) connect(this, &QAbstractButton::clicked, this, [action] { action(); });
}

void IconButton::setSymbol(std::string symbol, QString help) {
    if (symbol == m_symbol && help == toolTip()) return;
    m_symbol = std::move(symbol);
    setToolTip(help);
    setAccessibleName(help);
    update();
}

QSize IconButton::sizeHint() const {
    const int side = int(std::ceil(m_size + 16));
    return {side, side};
}

// Only the circle takes clicks: with a side of 36 the radius is 18, and a press at (2, 2) gives
// 512 against 324 and misses.
bool IconButton::hitButton(const QPoint& pos) const {
    const QPointF c = QRectF(rect()).center();
    const double r = width() / 2.0;
    const QPointF d = QPointF(pos) - c;
    return d.x() * d.x() + d.y() * d.y() <= r * r;
}

void IconButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (hovered()) {
        p.setPen(Qt::NoPen);
        p.setBrush(Paint::white(0.14));
        p.drawEllipse(QRectF(rect()));
    }
    Paint::drawSymbol(p, m_symbol, m_size, rect(), palette().color(QPalette::WindowText));
}

} // namespace vanto
