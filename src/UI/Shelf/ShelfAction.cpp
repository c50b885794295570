/*
 * Implements two painted buttons that differ in size and feedback: one brightens on hover and
 * fades when disabled, the other brightens while pressed. Both take their click action as a
 * callback and connect it to the clicked signal if it isn't empty. Each sizeHint() adds up the
 * same paddings, symbol width and text width that its paintEvent() uses as offsets, so a change to
 * one must be made in the other.
 */
#include "UI/Shelf/ShelfAction.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "UI/Controls/Fonts.h"
#include "UI/Controls/Paint.h"

namespace vanto {

namespace {
QFont labelFont() {
    return Fonts::text(11, QFont::DemiBold);
}
QFont capsuleFont() {
    return Fonts::text(10.5, QFont::DemiBold);
}
} // namespace

ShelfAction::ShelfAction(std::string symbol, QString title, QString help, std::function<void()> action,
                         QWidget* parent)
    : HoverButton(parent) {
    // Reachable with the Tab key, while a mouse click does not take the keyboard focus.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::ArrowCursor);
    set(std::move(symbol), std::move(title), std::move(help));
    if (action) connect(this, &QAbstractButton::clicked, this, [action] { action(); });
}

void ShelfAction::set(std::string symbol, QString title, QString help) {
    m_symbol = std::move(symbol);
    m_title = std::move(title);
    setAccessibleName(m_title);
    setToolTip(help);
    // The preferred width depends on the title, so the layout must ask for the size again when the
    // title changes.
    updateGeometry();
    update();
}

// Left padding 8, symbol column 14, gap 5, text, right padding 8. A title 40.2 wide needs 75.2,
// rounded up to 76 so that the text is not cut.
QSize ShelfAction::sizeHint() const {
    const QFontMetricsF fm(labelFont());
    return {int(std::ceil(8 + 14 + 5 + fm.horizontalAdvance(m_title) + 8)),
            int(std::ceil(7 + fm.height() + 7))};
}

void ShelfAction::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    if (!isEnabled()) p.setOpacity(0.4);
    const QRectF r = rect();
    p.fillPath(Paint::rounded(r, 9), Paint::white(hovered() && isEnabled() ? 0.16 : 0.09));
    Paint::drawSymbol(p, m_symbol, 11, QRectF(8, 0, 14, r.height()), Qt::white);
    const QFont font = labelFont();
    const QFontMetricsF fm(font);
    p.setPen(Qt::white);
    p.setFont(font);
    // Drawing at a point places the baseline there, so the ascent is added to the top of the
    // centred line.
    p.drawText(QPointF(8 + 14 + 5, (r.height() - fm.height()) / 2 + fm.ascent()), m_title);
}

ShelfCapsuleButton::ShelfCapsuleButton(QString title, std::string symbol, QString help,
                                       std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), m_title(std::move(title)), m_symbol(std::move(symbol)) {
    setAccessibleName(m_title);
    setToolTip(help);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (action) connect(this, &QAbstractButton::clicked, this, [action] { action(); });
}

QSize ShelfCapsuleButton::sizeHint() const {
    const QFontMetricsF fm(capsuleFont());
    // Without a symbol its gap goes too. A title 30 wide needs 9 + 30 + 9 = 48, or 62.5, rounded
    // up to 63, with a symbol.
    const double symbol = m_symbol.empty() ? 0 : 10.5 + 4;
    return {int(std::ceil(9 + symbol + fm.horizontalAdvance(m_title) + 9)),
            int(std::ceil(4 + fm.height() + 4))};
}

void ShelfCapsuleButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRectF r = rect();
    p.fillPath(Paint::capsule(r), Paint::white(isDown() ? 0.2 : 0.12));
    double x = 9;
    // Moves the text start by the same amount that sizeHint() reserved for the symbol.
    if (!m_symbol.empty()) {
        Paint::drawSymbol(p, m_symbol, 10.5, QRectF(x, 0, 10.5, r.height()), Qt::white);
        x += 10.5 + 4;
    }
    const QFont font = capsuleFont();
    const QFontMetricsF fm(font);
    p.setPen(Qt::white);
    p.setFont(font);
    p.drawText(QPointF(x, (r.height() - fm.height()) / 2 + fm.ascent()), m_title);
}

} // namespace vanto
