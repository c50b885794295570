/*
 * Draws the playback position and turns a left-button drag on the bar into one seek at release.
 * Painting asks shownElapsed() for the position each time, so the timer only triggers redraws and
 * counts nothing itself. While m_dragging holds a value it replaces the track's clock, stops the
 * ticking and thickens the bar. The static helpers do the arithmetic and cope with missing or
 * unusable durations.
 */
#include "UI/Cards/Scrubber.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Core/Format.h"
#include "Model/Services/MediaController.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Palette.h"
#include "UI/Controls/Snapshot.h"

namespace vanto {

namespace {
constexpr double kRow = 10, kGap = 3, kLabelPx = 9.5;
// The thin height equals the starting value of m_barHeight in the header; otherwise the bar would
// rest at another height until the first drag. Both heights must fit in kRow.
constexpr double kThin = 4, kThick = 6;

QFont labelFont() {
    return Fonts::text(kLabelPx, QFont::Medium);
}
double labelHeight() {
    return std::ceil(QFontMetricsF(labelFont()).height());
}
} // namespace

double Scrubber::fraction(double elapsed, double duration) {
    // Written as a negated comparison so that a NaN duration is turned away along with zero and
    // negative ones.
    if (!(duration > 0) || !std::isfinite(duration)) return 0;
    const double f = elapsed / duration;
    // std::clamp would pass a NaN through. Otherwise 30 of 120 seconds gives 0.25, and 150 of 120
    // is held at 1.
    if (std::isnan(f)) return 0;
    return std::clamp(f, 0.0, 1.0);
}

std::optional<double> Scrubber::dragTarget(double x, double width, double duration, bool canSeek) {
    if (!canSeek || !(duration > 0) || !std::isfinite(duration)) return std::nullopt;
    // A bar without width points at its start rather than at a division by zero.
    const double share = width > 0 && std::isfinite(x) ? std::clamp(x / width, 0.0, 1.0) : 0.0;
    // At x 50 on a bar 200 wide, a track of 240 seconds gives 60; x -10 gives 0 and x 250 gives
    // 240.
    return duration * share;
}

std::optional<std::pair<QString, QString>> Scrubber::labels(double elapsed, double duration) {
    if (!(duration > 0)) return std::nullopt;
    // Holds the time left at 0 once elapsed passes the duration. A NaN elapsed survives std::max,
    // which is why it is checked again below.
    const double left = std::max(duration - elapsed, 0.0);
    return std::pair{QString::fromStdString(Format::clock(elapsed)),
                     QStringLiteral("-") +
                         QString::fromStdString(Format::clock(std::isnan(left) ? 0 : left))};
}

Scrubber::Scrubber(MediaController& media, std::function<TimePoint()> clock, QWidget* parent)
    : QWidget(parent), m_media(media), m_clock(std::move(clock)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_grow.setDuration(120);
    m_grow.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_grow, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_barHeight = v.toDouble();
        update();
    });
    auto redraw = [this](const auto&) { changed(); };
    m_subscriptions += media.track.changes(redraw);
    m_subscriptions += media.isPlaying.changes(redraw);
    m_subscriptions += media.canSeek.changes(redraw);
    m_subscriptions += media.tint.changes(redraw);
    m_subscriptions += media.clockChanged.changes(redraw);
}

double Scrubber::duration() const {
    const auto& t = m_media.track.get();
    // Without a track the duration is 0, which the helpers treat as nothing to fill, seek or
    // label.
    return t ? t->duration : 0;
}

double Scrubber::shownElapsed() const {
    return m_dragging ? *m_dragging : m_media.elapsed(m_clock());
}

QSize Scrubber::sizeHint() const {
    const bool timed = duration() > 0;
    // The label row takes space only when there is a duration: with labels 12 high the height is
    // 10 + 3 + 12 = 25, else 10.
    return {60, int(kRow + (timed ? kGap + labelHeight() : 0))};
}

QSize Scrubber::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void Scrubber::changed() {
    // A new track can bring or remove the label row, which changes the height.
    updateGeometry();
    updateTicking();
    update();
}

void Scrubber::updateTicking() {
    // The clock moves on its own only while playing; a drag or a still picture holds it.
    const bool tick = m_media.isPlaying() && !m_dragging && isVisible() && !Snapshot::isSet(this);
    // Starting a running timer would begin its second anew, so frequent changes could keep putting
    // off the redraw.
    if (tick && !m_tick.isActive()) m_tick.start();
    if (!tick) m_tick.stop();
}

void Scrubber::showEvent(QShowEvent*) {
    updateTicking();
}

void Scrubber::hideEvent(QHideEvent*) {
    m_tick.stop();
}

void Scrubber::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const double elapsed = shownElapsed();
    const double d = duration();
    // A snapshot runs no animation, so it takes the final height directly.
    const double h = Snapshot::isSet(this) ? (m_dragging ? kThick : kThin) : m_barHeight;
    // Centred in the row: 4 high spans 3 to 7, 6 high spans 2 to 8.
    const QRectF bar(0, (kRow - h) / 2, width(), h);
    p.fillPath(Paint::capsule(bar), Paint::white(0.18));
    const double fill = width() * fraction(elapsed, d);
    if (fill > 0)
        p.fillPath(Paint::capsule(QRectF(bar.left(), bar.top(), fill, h)), Paint::qcolor(m_media.tint()));
    const auto texts = labels(elapsed, d);
    if (!texts) return;
    const QFont font = labelFont();
    const QFontMetricsF fm(font);
    const double baseline = kRow + kGap + fm.ascent();
    p.setPen(Paint::qcolor(Palette::faint()));
    Paint::drawText(p, font, texts->first, QPointF(0, baseline), true);
    const double right = Paint::textWidth(font, texts->second, true);
    Paint::drawText(p, font, texts->second, QPointF(width() - right, baseline), true);
}

void Scrubber::mousePressEvent(QMouseEvent* e) {
    // Only the bar's own row takes the pointer.
    if (e->button() != Qt::LeftButton || e->position().y() > kRow || Snapshot::isSet(this)) {
        e->ignore();
        return;
    }
    // Set even if the track cannot seek; m_dragging then stays empty and the release seeks
    // nowhere. The press itself already sets a position, so a plain click seeks too.
    m_pressed = true;
    dragTo(e->position().x());
}

void Scrubber::mouseMoveEvent(QMouseEvent* e) {
    if (m_pressed) dragTo(e->position().x());
}

void Scrubber::mouseReleaseEvent(QMouseEvent* e) {
    if (!m_pressed || e->button() != Qt::LeftButton) return;
    m_pressed = false;
    // Released anywhere, even off the bar: the drag's last position is where the track goes.
    if (m_dragging) m_media.seek(*m_dragging);
    // Comes after the seek, because clearing the drag hands the shown position back to the track's
    // clock.
    setDragging(std::nullopt);
}

void Scrubber::dragTo(double x) {
    if (auto target = dragTarget(x, width(), duration(), m_media.canSeek())) setDragging(*target);
}

void Scrubber::setDragging(std::optional<double> value) {
    // True when a drag begins and also when it ends, but not for moves in between, so the height
    // animation is not restarted at each move.
    const bool grew = value.has_value() != m_dragging.has_value();
    m_dragging = value;
    if (grew && !Snapshot::isSet(this)) {
        m_grow.stop();
        // Starts from the height shown now: a drag begun while the bar is shrinking through 5
        // grows from 5 to 6 without a jump.
        m_grow.setStartValue(m_barHeight);
        m_grow.setEndValue(value ? kThick : kThin);
        m_grow.start();
    }
    updateTicking();
    update();
}

} // namespace vanto
