/*
 * Draws one usage limit with a painter instead of child widgets. The constructor reduces the rate
 * window to a used share and a reset text for the given time, and painting works from those stored
 * results alone, so a later time needs a new row. The size hint and the painting add up the same
 * fonts and spacings separately; a change to one has to be made in the other, or the last line is
 * cut off.
 */
#include "UI/Cards/LimitRow.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Core/Format.h"
#include "Core/UsageMath.h"
#include "UI/Cards/DateTexts.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Palette.h"

namespace vanto {

namespace {
constexpr double kSpacing = 3, kBar = 5;

QFont titleFont() {
    return Fonts::text(10.5, QFont::Medium);
}
QFont percentFont() {
    return Fonts::text(16, QFont::DemiBold);
}
QFont resetFont() {
    return Fonts::text(9.5);
}
} // namespace

// An empty result means there is no reset time to speak of; the row then leaves out its third line
// and is shorter. Reading resetsAt below relies on minutesUntil() giving a value only when that
// time is set.
QString LimitRow::resetText(const RateWindow& window, TimePoint now) {
    const auto minutes = UsageMath::minutesUntil(window, now);
    if (!minutes) return {};
    // Tested before the wording for the future, so a reset that has passed can't appear as a
    // countdown.
    if (*window.resetsAt <= now) return QStringLiteral("Reset \u00b7 nothing used since");
    // From 1440 minutes, a full day, the weekday and time are named; 1439 still counts down. Below
    // that, a count of 0 is raised to 1, so a reset that is still ahead never reads as zero
    // minutes.
    if (*minutes > 1439) return QStringLiteral("Resets ") + DateTexts::weekdayTime(*window.resetsAt);
    return QStringLiteral("Resets in ") +
           QString::fromStdString(Format::minutes(std::max<std::int64_t>(*minutes, 1)));
}

QString LimitRow::help(const QString& title, double used) {
    // The arguments are filled into the literal before the title is joined to it, so a title
    // containing "%1" stays as it is.
    return title + QStringLiteral(": %1% used, %2% left")
                       .arg(UsageMath::roundedPercent(used))
                       .arg(UsageMath::leftPercent(used));
}

QColor LimitRow::barColor(double used, QColor color) {
    switch (UsageMath::level(used)) {
    case UsageMath::Level::critical:
        return Paint::qcolor(Palette::systemRed());
    case UsageMath::Level::high:
        return Paint::qcolor(Palette::systemOrange());
    case UsageMath::Level::normal:
        break;
    }
    return color;
}

double LimitRow::fillWidth(double used, double width) {
    // On a bar 200 wide, a fraction of 0.5 fills 100, while 0.01 would give 2 and is raised to 4.
    return std::max(4.0, width * UsageMath::barFraction(used));
}

LimitRow::LimitRow(QString title, RateWindow window, QColor color, TimePoint now, QWidget* parent)
    : QWidget(parent), m_title(std::move(title)), m_used(UsageMath::used(window, now)), m_color(color),
      m_reset(resetText(window, now)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Uses m_title because the title parameter has already been moved from.
    setToolTip(help(m_title, m_used));
    setAccessibleName(toolTip());
}

QString LimitRow::percentText() const {
    return QString::number(UsageMath::roundedPercent(m_used)) + QLatin1Char('%');
}

QSize LimitRow::sizeHint() const {
    const double top = std::max(QFontMetricsF(titleFont()).height(), QFontMetricsF(percentFont()).height());
    // Must match the vertical steps in paintEvent(). The sum is rounded up: a top line of 19.2
    // gives 27.2 and so 28, as rounding down would clip the lowest pixels.
    double h = top + kSpacing + kBar;
    if (!m_reset.isEmpty()) h += kSpacing + QFontMetricsF(resetFont()).height();
    return {100, int(std::ceil(h))};
}

// A minimum width of 0 lets a layout squeeze the row below its hint of 100; painting copes by
// eliding the texts.
QSize LimitRow::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void LimitRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QFontMetricsF tf(titleFont()), pf(percentFont());
    const double top = std::max(tf.height(), pf.height());
    const QString percent = percentText();
    const double percentWidth = Paint::textWidth(percentFont(), percent, true);
    // Title and percentage share the line's baseline, as texts of one row do.
    const double baseline = top - std::max(tf.descent(), pf.descent());
    p.setPen(Qt::white);
    Paint::drawText(p, percentFont(), percent, QPointF(width() - percentWidth, baseline), true);
    p.setPen(Paint::qcolor(Palette::dim()));
    // The percentage is placed first and the title gets what is left: 100 wide with a percentage
    // of 40 leaves 54 after the gap of 6. On a very narrow row the result is held at 0, not
    // negative.
    const double room = std::max(0.0, width() - percentWidth - 6);
    Paint::drawText(p, titleFont(), tf.elidedText(m_title, Qt::ElideRight, room), QPointF(0, baseline),
                    false);
    const QRectF bar(0, top + kSpacing, width(), kBar);
    // The faint track goes first at full width, then the filled part over it.
    p.fillPath(Paint::capsule(bar), Paint::white(0.14));
    p.fillPath(Paint::capsule(QRectF(bar.left(), bar.top(), fillWidth(m_used, width()), kBar)),
               barColor(m_used, m_color));
    if (m_reset.isEmpty()) return;
    const QFontMetricsF rf(resetFont());
    p.setPen(Paint::qcolor(Palette::faint()));
    // Text is placed by its baseline, so the ascent is added to get from the top of the line down
    // to it.
    Paint::drawText(p, resetFont(), rf.elidedText(m_reset, Qt::ElideRight, width()),
                    QPointF(0, bar.bottom() + kSpacing + rf.ascent()), false);
}

} // namespace vanto
