/*
 * Draws one symbol and fades from the former one when it changes. setSymbol() keeps the old name
 * and starts the animation, whose progress sets the two opacities in paintEvent().
 */
#include "UI/Controls/SymbolView.h"

#include <QPainter>
#include <cmath>

#include "UI/Controls/Paint.h"
#include "UI/Controls/Snapshot.h"

namespace vanto {

SymbolView::SymbolView(std::string symbol, double px, std::optional<QColor> color, Qt::Alignment align,
                       QWidget* parent)
    : QWidget(parent), m_symbol(std::move(symbol)), m_px(px), m_color(color), m_align(align) {
    setAttribute(Qt::WA_TranslucentBackground);
    m_swap.setDuration(150);
    m_swap.setStartValue(0.0);
    m_swap.setEndValue(1.0);
    m_swap.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_swap, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_progress = v.toDouble();
        update();
    });
}

void SymbolView::setSymbol(std::string symbol) {
    if (symbol == m_symbol) return;
    m_previous = std::exchange(m_symbol, std::move(symbol));
    m_swap.stop();
    // Full progress is the resting state: it stays so when the view is hidden or rendered to a
    // still, and the new symbol shows at once.
    m_progress = 1;
    if (isVisible() && !Snapshot::isSet(this)) m_swap.start();
    update();
}

void SymbolView::setColor(std::optional<QColor> color) {
    m_color = color;
    update();
}

QSize SymbolView::sizeHint() const {
    return {int(std::ceil(m_px)), int(std::ceil(m_px))};
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Looked up at each paint, so a view without its own colour follows palette changes.
    const QColor c = m_color.value_or(palette().color(QPalette::WindowText));
    // At progress 0.25 the old symbol is drawn at opacity 0.75 and the new one at 0.25. At 1 the
    // old name is still stored but not drawn.
    if (m_progress < 1 && !m_previous.empty()) {
        p.setOpacity(1 - m_progress);
        Paint::drawSymbol(p, m_previous, m_px, rect(), c, m_align);
        p.setOpacity(m_progress);
    }
    Paint::drawSymbol(p, m_symbol, m_px, rect(), c, m_align);
}

} // namespace vanto
