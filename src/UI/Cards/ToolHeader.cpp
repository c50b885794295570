/*
 * Draws a one-line head with a dot, a name and a trailing text at the right edge. The texts and
 * colour are fixed at construction. Painting measures the name first and gives the trailing text
 * what is left, so that text is the first to be cut.
 */
#include "UI/Cards/ToolHeader.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "UI/Controls/Fonts.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Palette.h"

namespace vanto {

namespace {
constexpr double kDot = 7, kGap = 6;
QFont nameFont() {
    return Fonts::text(12, QFont::DemiBold);
}
QFont trailingFont() {
    return Fonts::text(10);
}
} // namespace

ToolHeader::ToolHeader(QString name, QColor color, QString trailing, QWidget* parent)
    : QWidget(parent), m_name(std::move(name)), m_color(color), m_trailing(std::move(trailing)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The trailing text is an account's label from outside: a tooltip shows it whole, as it stands.
    if (!m_trailing.isEmpty()) setToolTip(Paint::plainToolTip(m_trailing));
}

// The trailing text doesn't count, so a long one never makes the column ask for more width.
QSize ToolHeader::sizeHint() const {
    const QFontMetricsF fm(nameFont());
    return {int(std::ceil(kDot + kGap + fm.horizontalAdvance(m_name))), int(std::ceil(fm.height()))};
}

QSize ToolHeader::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void ToolHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QFontMetricsF nf(nameFont()), tf(trailingFont());
    const double baseline = (height() - nf.height()) / 2 + nf.ascent();
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    // Centres the dot on the middle of the lowercase letters, half an x-height above the baseline,
    // and not on the widget's height.
    p.drawEllipse(QRectF(0, baseline - nf.xHeight() / 2 - kDot / 2 - 0.5, kDot, kDot));
    p.setPen(Qt::white);
    const double nameLeft = kDot + kGap;
    const double nameWidth = nf.horizontalAdvance(m_name);
    p.setFont(nameFont());
    p.drawText(QPointF(nameLeft, baseline), m_name);
    if (m_trailing.isEmpty()) return;
    // At width 200 with a name 60 wide, 200 - 13 - 60 - 6 leaves 121. In a narrow column the sum
    // falls below zero, hence the floor at 0.
    const double room = std::max(0.0, width() - nameLeft - nameWidth - 6);
    const QString shown = tf.elidedText(m_trailing, Qt::ElideRight, room);
    p.setFont(trailingFont());
    p.setPen(Paint::qcolor(Palette::faint()));
    p.drawText(QPointF(width() - tf.horizontalAdvance(shown), baseline), shown);
}

} // namespace vanto
