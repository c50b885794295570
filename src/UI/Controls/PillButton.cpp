/*
 * Measures and paints a capsule button from one set of constants and one font, so the room
 * sizeHint() asks for matches what paintEvent() draws. Both colours follow from the tint alone. A
 * change to the spacing or the content width has to be made in both methods.
 */
#include "UI/Controls/PillButton.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "UI/Controls/Fonts.h"
#include "UI/Controls/Paint.h"

namespace vanto {

namespace {
constexpr double kSymbolPx = 10.5, kTitlePx = 11.5, kSpacing = 4, kPadX = 11, kPadY = 5;
QFont titleFont() {
    return Fonts::text(kTitlePx, QFont::DemiBold);
}
} // namespace

// The tint's own alpha is replaced: 0.14 for white, 0.85 for any other colour.
QColor PillButton::fillColor(const Color& tint) {
    Color c = tint;
    c.alpha = tint == Color::white() ? 0.14 : 0.85;
    return Paint::qcolor(c);
}

QColor PillButton::textColor(const Color& tint) {
    return tint == Color::white() ? Qt::white : Qt::black;
}

PillButton::PillButton(QString title, std::optional<std::string> symbol, Color tint,
                       std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), m_title(std::move(title)), m_symbol(std::move(symbol)), m_tint(tint) {
    setText(m_title);
    setAccessibleName(m_title);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // An empty action is not connected, since calling an empty std::function throws.
    if (action) connect(this, &QAbstractButton::clicked, this, [action] { action(); });
}

QSize PillButton::sizeHint() const {
    QFontMetricsF fm(titleFont());
    double w = fm.horizontalAdvance(m_title);
    if (m_symbol) w += kSymbolPx + kSpacing;
    const double h = std::max<double>(fm.height(), m_symbol ? kSymbolPx : 0);
    // A title 40.3 wide with a symbol gives 40.3 + 14.5 + 22 = 76.8, rounded up to 77 so that
    // nothing is cut off.
    return {int(std::ceil(w + 2 * kPadX)), int(std::ceil(h + 2 * kPadY))};
}

void PillButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRectF r = rect();
    QColor fill = fillColor(m_tint);
    if (isDown()) fill = fill.darker(115);
    Paint::fillCapsule(p, r, fill);
    const QColor fg = textColor(m_tint);
    const QFont font = titleFont();
    QFontMetricsF fm(font);
    double content = fm.horizontalAdvance(m_title) + (m_symbol ? kSymbolPx + kSpacing : 0);
    // Symbol and title are centred as one block, also when the button is given more room than its
    // hint.
    double x = (r.width() - content) / 2;
    if (m_symbol) {
        Paint::drawSymbol(p, *m_symbol, kSymbolPx, QRectF(x, 0, kSymbolPx, r.height()), fg);
        x += kSymbolPx + kSpacing;
    }
    p.setPen(fg);
    p.setFont(font);
    // drawText takes the baseline, not the top: in a height of 24, a font 14 high with ascent 11
    // gives 5 + 11 = 16.
    const double baseline = (r.height() - fm.height()) / 2 + fm.ascent();
    p.drawText(QPointF(x, baseline), m_title);
}

} // namespace vanto
