/*
 * Paints a dashed frame around a centred stack of symbol, headline and body text, with a Paste
 * button as a child widget at the bottom. setTargeted() switches between the resting and
 * highlighted looks; the highlighted one hides the button and takes its height out of the stack.
 * place() positions the button and paintEvent() draws the rest, each working out the stack height
 * from the same fonts and spacing, so the two sums must stay equal.
 */
#include "UI/Shelf/DropHint.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include "Core/Color.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Palette.h"
#include "UI/Shelf/ShelfAction.h"

namespace vanto {

namespace {
constexpr double kSymbol = 24, kSpacing = 6, kPadX = 24;
// Built once and shared, so measuring and drawing use the same string.
const QString& body() {
    static const QString text =
        QStringLiteral("Or copy something and press Ctrl+V. Drag it back out, AirDrop it or open it later.");
    return text;
}
QFont headlineFont() {
    return Fonts::text(13, QFont::DemiBold);
}
QFont bodyFont() {
    return Fonts::text(11.5);
}
QColor teal(double alpha = 1) {
    Color c = Palette::systemTeal();
    c.alpha = alpha;
    return Paint::qcolor(c);
}
} // namespace

DropHint::DropHint(std::function<void()> paste, QWidget* parent) : QWidget(parent) {
    m_paste = new ShelfCapsuleButton(QStringLiteral("Paste"), "doc.on.clipboard",
                                     QStringLiteral("Add what you copied (Ctrl+V)"), std::move(paste), this);
    place();
}

QString DropHint::headline() const {
    return m_targeted ? QStringLiteral("Let go to keep it here")
                      : QStringLiteral("Drop files, links or text here");
}

// Hiding the button makes the stack shorter, so the text has to be centred anew as well as
// recoloured. An unchanged state returns early and causes no repaint.
void DropHint::setTargeted(bool on) {
    if (on == m_targeted) return;
    m_targeted = on;
    m_paste->setVisible(!on);
    place();
    update();
}

void DropHint::resizeEvent(QResizeEvent*) {
    place();
}

namespace {
// Measures the wrapped body text at a given width. The rectangle is 1e6 high so that only the
// width limits the layout and the result is the full text height.
double bodyHeight(double width) {
    const QFontMetricsF fm(bodyFont());
    return fm.boundingRect(QRectF(0, 0, width, 1e6), Qt::AlignHCenter | Qt::TextWordWrap, body()).height();
}
} // namespace

void DropHint::place() {
    const double w = width() - 2 * kPadX;
    const QSize button = m_paste->sizeHint();
    // With the button shown, the stack grows by one more gap plus the button's height. While
    // targeted, the button still receives a geometry, but it is hidden, and the next
    // setTargeted(false) places it again.
    const double total = kSymbol + kSpacing + QFontMetricsF(headlineFont()).height() + kSpacing +
                         bodyHeight(w) + (m_targeted ? 0 : kSpacing + button.height());
    const double top = (height() - total) / 2;
    m_paste->setGeometry(int((width() - button.width()) / 2), int(top + total - button.height()),
                         button.width(), button.height());
}

void DropHint::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRectF r = QRectF(rect());
    const double line = m_targeted ? 2 : 1.3;
    const QRectF inside = r.adjusted(line / 2, line / 2, -line / 2, -line / 2);
    if (m_targeted) p.fillPath(Paint::rounded(r, 16), teal(0.12));
    QPen pen(m_targeted ? teal() : Paint::white(0.18), line);
    // Qt counts dash lengths in pen widths, so dividing by the width keeps dashes at 7 and gaps at
    // 5 whichever pen is used. At width 2 the pattern is 3.5 and 2.5, which gives 7 and 5 again.
    pen.setDashPattern({7 / line, 5 / line});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(Paint::rounded(inside, 16 - line / 2));

    // Must be the same width as in place(), because the body's line breaks, and so its height,
    // depend on it.
    const double w = width() - 2 * kPadX;
    const QFontMetricsF hm(headlineFont());
    const double total = kSymbol + kSpacing + hm.height() + kSpacing + bodyHeight(w) +
                         (m_targeted ? 0 : kSpacing + m_paste->sizeHint().height());
    double y = (height() - total) / 2;
    Paint::drawSymbol(p, m_targeted ? "tray.and.arrow.down.fill" : "tray", kSymbol,
                      QRectF(0, y, width(), kSymbol), m_targeted ? teal() : Paint::qcolor(Palette::dim()));
    y += kSymbol + kSpacing;
    p.setPen(Qt::white);
    p.setFont(headlineFont());
    p.drawText(QRectF(kPadX, y, w, hm.height()), Qt::AlignHCenter | Qt::AlignTop, headline());
    y += hm.height() + kSpacing;
    p.setPen(Paint::qcolor(Palette::dim()));
    p.setFont(bodyFont());
    p.drawText(QRectF(kPadX, y, w, bodyHeight(w)), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               body());
}

} // namespace vanto
