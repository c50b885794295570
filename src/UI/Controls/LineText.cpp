/*
 * Draws a single line of text that shrinks before it is cut. The size hint asks for the full
 * width, the minimum lets a layout go down to zero, and paintEvent() fits the text to the width it
 * really got.
 */
#include "UI/Controls/LineText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "UI/Controls/Paint.h"

namespace vanto {

LineText::LineText(QString text, QFont font, std::optional<QColor> color, QWidget* parent)
    : QWidget(parent), m_text(std::move(text)), m_font(std::move(font)), m_color(color) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(m_text);
}

void LineText::setText(QString text) {
    if (text == m_text) return;
    m_text = std::move(text);
    setAccessibleName(m_text);
    // The width hint follows the text, so the layout has to ask again; a new colour needs only a
    // repaint.
    updateGeometry();
    update();
}

void LineText::setColor(std::optional<QColor> color) {
    m_color = color;
    update();
}

QSize LineText::sizeHint() const {
    QFontMetricsF fm(m_font);
    return {int(std::ceil(Paint::textWidth(m_font, m_text, m_mono))), int(std::ceil(fm.height()))};
}

QSize LineText::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void LineText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(m_color.value_or(palette().color(QPalette::WindowText)));
    QFont font = m_font;
    double needed = Paint::textWidth(font, m_text, m_mono);
    if (needed > width() && needed > 0) {
        // Text 125 wide in a width of 100 gives 0.8, unless m_minScale is higher. A 13 px font
        // then becomes 10 px, rounded down so as not to overshoot. The font must be sized in
        // pixels, since pixelSize() is -1 for one set in points.
        const double scale = std::max(m_minScale, width() / needed);
        if (scale < 1) {
            font.setPixelSize(std::max(1, int(std::floor(m_font.pixelSize() * scale))));
            needed = Paint::textWidth(font, m_text, m_mono);
        }
    }
    QString shown = m_text;
    if (needed > width()) {
        shown = QFontMetricsF(font).elidedText(m_text, Qt::ElideRight, width());
        // Measured again because the alignment below places the text by its final width.
        needed = Paint::textWidth(font, shown, m_mono);
    }
    QFontMetricsF fm(font);
    double x = 0;
    if (m_align & Qt::AlignRight)
        x = width() - needed;
    else if (m_align & Qt::AlignHCenter)
        x = (width() - needed) / 2;
    const double baseline = (height() - fm.height()) / 2 + fm.ascent();
    Paint::drawText(p, font, shown, QPointF(x, baseline), m_mono);
}

} // namespace vanto
