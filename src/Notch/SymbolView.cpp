/*
 * Draws one symbol inside the widget's rectangle; the setters only store a value and schedule a
 * repaint.
 */
#include "Notch/SymbolView.h"

#include <QPainter>
#include <cmath>

#include "Notch/Paint.h"

namespace vanto {

SymbolView::SymbolView(std::string symbol, double px, std::optional<QColor> color, Qt::Alignment align, QWidget* parent)
    : QWidget(parent), m_symbol(std::move(symbol)), m_px(px), m_color(color), m_align(align) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void SymbolView::setSymbol(std::string symbol) {
    if (symbol == m_symbol) return;
    m_symbol = std::move(symbol);
    update();
}

void SymbolView::setColor(std::optional<QColor> color) {
    m_color = color;
    update();
}

// Rounded up so that a fractional size is not cut: 12.5 gives 13 by 13.
QSize SymbolView::sizeHint() const { return {int(std::ceil(m_px)), int(std::ceil(m_px))}; }

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Without a colour of its own, the symbol takes the palette's text colour, looked up at each
    // paint.
    Paint::drawSymbol(p, m_symbol, m_px, rect(), m_color.value_or(palette().color(QPalette::WindowText)), m_align);
}

} // namespace vanto
