#include "UI/Settings/SymbolButton.h"

#include <QPainter>

#include "UI/Controls/Paint.h"

namespace vanto {

SymbolButton::SymbolButton(std::string symbol, QColor color, const QString& help, QWidget* parent)
    : QAbstractButton(parent), m_symbol(std::move(symbol)), m_color(color) {
    // Tooltips guess rich text; the help names a widget, so it is escaped.
    setToolTip(help.toHtmlEscaped());
    setAccessibleName(help);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QColor c = m_color;
    if (isDown()) c = c.darker(130);
    if (!isEnabled()) c.setAlphaF(0.35);
    Paint::drawSymbol(p, m_symbol, 18, rect(), c, Qt::AlignCenter);
}

} // namespace vanto
