/*
 * Mirrors the service's fetching flag in a capsule-shaped button. A click only asks the service to
 * refresh; the look changes when the flag comes back through fetchingChanged(), which sets the
 * label, the enabled state and the spinner together. The spinner runs only while the button is
 * visible, so showEvent() goes through fetchingChanged() again to start it for a fetch already
 * under way.
 */
#include "UI/Cards/RefreshButton.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "Model/Services/AIUsageService.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Snapshot.h"

namespace vanto {

namespace {
constexpr double kPadX = 8, kPadY = 4, kSpacing = 4, kIcon = 10;
QFont labelFont() {
    return Fonts::text(10, QFont::Medium);
}
} // namespace

RefreshButton::RefreshButton(AIUsageService& ai, QWidget* parent) : QAbstractButton(parent), m_ai(ai) {
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_spin.setStartValue(0.0);
    m_spin.setEndValue(1.0);
    m_spin.setDuration(900);
    // Loops until stopped; each 900 ms pass takes m_turn from 0 to 1, one full turn.
    m_spin.setLoopCount(-1);
    connect(&m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_turn = v.toDouble();
        update();
    });
    AIUsageService* service = &ai;
    connect(this, &QAbstractButton::clicked, this, [service] { service->refreshLimits(true); });
    m_subscription = ai.fetchingLimits.sink([this](bool on) { fetchingChanged(on); });
}

QString RefreshButton::label() const {
    return m_fetching ? QStringLiteral("Refreshing\u2026") : QStringLiteral("Refresh");
}

void RefreshButton::fetchingChanged(bool on) {
    m_fetching = on;
    setEnabled(!on);
    setAccessibleName(label());
    // A hidden button or a snapshot keeps the fetching look without running the animation.
    const bool spin = on && isVisible() && !Snapshot::isSet(this);
    if (spin && m_spin.state() != QAbstractAnimation::Running) m_spin.start();
    if (!spin) m_spin.stop();
    // The two labels differ in width, so the layout has to ask for sizeHint() again.
    updateGeometry();
    update();
}

void RefreshButton::showEvent(QShowEvent*) {
    fetchingChanged(m_ai.fetchingLimits());
}

void RefreshButton::hideEvent(QHideEvent*) {
    m_spin.stop();
}

QSize RefreshButton::sizeHint() const {
    const QFontMetricsF fm(labelFont());
    // The same row that paintEvent() draws: a label 40.3 wide gives 16 + 10 + 4 + 40.3 = 70.3,
    // rounded up to 71 so the text is not cut.
    const double w = kPadX * 2 + kIcon + kSpacing + fm.horizontalAdvance(label());
    return {int(std::ceil(w)), int(std::ceil(fm.height() + kPadY * 2))};
}

// Clicks count only inside the painted capsule, not in the corners outside its round ends.
bool RefreshButton::hitButton(const QPoint& pos) const {
    return Paint::capsule(QRectF(rect())).contains(pos);
}

void RefreshButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.fillPath(Paint::capsule(QRectF(rect())), Paint::white(isDown() ? 0.2 : 0.12));
    const QRectF icon(kPadX, (height() - kIcon) / 2, kIcon, kIcon);
    if (m_fetching) {
        // A small spinner: three quarters of a ring turning.
        const QRectF ring = icon.adjusted(1.5, 1.5, -1.5, -1.5);
        p.setPen(QPen(Paint::white(0.8), 1.4, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise, so the minus sign
        // turns the ring clockwise: at m_turn 0.25 the arc starts at -1440, which is -90 degrees.
        p.drawArc(ring, int(-m_turn * 360 * 16), 270 * 16);
    } else {
        Paint::drawSymbol(p, "arrow.clockwise", 9, icon, Qt::white);
    }
    p.setPen(Qt::white);
    p.setFont(labelFont());
    const QFontMetricsF fm(labelFont());
    // The point given is the text's baseline, hence the ascent on top of the centring gap.
    p.drawText(QPointF(icon.right() + kSpacing, (height() - fm.height()) / 2 + fm.ascent()), label());
}

} // namespace vanto
