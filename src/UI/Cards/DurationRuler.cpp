/*
 * Draws a strip of duration stops that slides under a fixed centre and lets the user pick one by
 * dragging, tapping, the wheel or the arrow keys. These inputs end in choose(), which writes the
 * shared minutes value; the subscription to that value then runs indexChanged(), which sends the
 * spring to the new stop while the ticker repaints. A change made elsewhere therefore moves the
 * strip in the same way. During a drag, m_drag is added on top of the spring's position, and on
 * release it is folded into it.
 */
#include "UI/Cards/DurationRuler.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "Core/Format.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Palette.h"
#include "UI/Controls/Snapshot.h"

namespace vanto {

namespace {
constexpr int kLast = int(DurationRuler::stops.size()) - 1;
// A press that moves less than this many pixels still counts as a tap.
constexpr double kDragStart = 2;

int clampIndex(int i) {
    return std::clamp(i, 0, kLast);
}

QString valueText(int minutes) {
    return minutes == 0 ? QStringLiteral("No limit") : QString::fromStdString(Format::minutes(minutes));
}
} // namespace

QString DurationRuler::shortLabel(int minutes) {
    if (minutes == 0) return QStringLiteral("\u221E");
    if (minutes < 60) return QString::number(minutes) + QLatin1Char('m');
    if (minutes % 60 == 0) return QString::number(minutes / 60) + QLatin1Char('h');
    // One decimal, always with a point whatever the locale.
    const int tenths = int(std::lround(minutes / 6.0));
    return QString::number(tenths / 10) + QLatin1Char('.') + QString::number(tenths % 10) + QLatin1Char('h');
}

int DurationRuler::indexOf(int minutes) {
    const auto it = std::find(stops.begin(), stops.end(), minutes);
    // A value that is not one of the stops is shown at the fourth one.
    return it == stops.end() ? 3 : int(it - stops.begin());
}

int DurationRuler::afterDrag(int index, double translation) {
    // std::round takes halves away from zero, as the ruler's snapping does.
    const double k = std::round(-translation / step);
    if (!std::isfinite(k)) return index;
    // Converting a double that does not fit into an int is undefined, so k is bounded before the
    // cast; clampIndex() then keeps the sum on the ruler.
    return clampIndex(index + int(std::clamp(k, -100.0, 100.0)));
}

int DurationRuler::scrollStep(double& accumulated, double delta) {
    if (!std::isfinite(delta)) return 0;
    // The sum lives with the caller, so small touchpad movements add up over several events.
    // Reaching the threshold gives a single step and drops the rest, however large the delta was.
    accumulated += delta;
    if (std::abs(accumulated) < scrollThreshold) return 0;
    const int direction = accumulated > 0 ? -1 : 1;
    accumulated = 0;
    return direction;
}

double DurationRuler::wheelDelta(QPoint pixelDelta, QPoint angleDelta, int lines) {
    // Pixel deltas are used when the device gives them, taking the axis that moved further, or the
    // vertical one on a tie.
    if (!pixelDelta.isNull()) {
        return std::abs(pixelDelta.x()) > std::abs(pixelDelta.y()) ? pixelDelta.x() : pixelDelta.y();
    }
    const QPoint a = angleDelta;
    // One wheel notch is 120 angle units, so a notch with 3 lines per notch gives 1 * 3 * 8 = 24.
    const double notches = (std::abs(a.x()) > std::abs(a.y()) ? a.x() : a.y()) / 120.0;
    return notches * lines * 8;
}

DurationRuler::DurationRuler(Published<int>& minutes, QWidget* parent) : QWidget(parent), m_minutes(minutes) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(30);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QStringLiteral("Keep awake for"));
    // Starts at the current stop, so the strip does not slide in when first shown.
    m_position = Spring(index());
    m_position.setCurve({0.22, 0.85, 0});
    m_ticker.add(&m_position);
    m_ticker.onFrame = [this] { update(); };
    m_subscription = m_minutes.changes([this](const int&) { indexChanged(); });
    updateAccessibleValue();
}

void DurationRuler::updateAccessibleValue() {
    setAccessibleDescription(valueText(m_minutes()));
}

void DurationRuler::indexChanged() {
    // A snapshot or a hidden ruler has no use for the animation, so the spring jumps to its target
    // and the ticker is left alone.
    const bool still = Snapshot::isSet(this) || !isVisible();
    m_position.setTarget(index(), still);
    if (!still) m_ticker.kick();
    updateAccessibleValue();
    update();
}

void DurationRuler::choose(int i) {
    // Going past either end stays on the last stop there instead of wrapping round.
    m_minutes = stops[std::size_t(clampIndex(i))];
}

void DurationRuler::paintStrip(QPainter& p) const {
    // The centre of stop 0; stop i lies i steps to its right. With the spring at 3 and no drag,
    // stop 3 is exactly in the middle.
    const double x0 = width() / 2.0 - m_position.value() * step + m_drag;
    const int current = index();
    const QFont bold = Fonts::text(8.5, QFont::Bold);
    const QFont medium = Fonts::text(8.5, QFont::Medium);
    const QFontMetricsF boldMetrics(bold), mediumMetrics(medium);
    const QColor faint = Paint::qcolor(Palette::faint());
    for (int i = 0; i <= kLast; ++i) {
        const double cx = x0 + i * step;
        if (cx < -step || cx > width() + step) continue;
        // The highlight follows the chosen value and not the spring, so the new stop is already
        // bold while the strip is still sliding towards it.
        const bool on = i == current;
        const QFontMetricsF& fm = on ? boldMetrics : mediumMetrics;
        const double tickH = on ? 10 : 6;
        // Tick, gap of 2 and label are centred together on y = 12, so the taller tick of the
        // chosen stop starts higher up.
        const double top = 12 - (tickH + 2 + fm.height()) / 2;
        p.fillRect(QRectF(cx - 0.6, top, 1.2, tickH), Paint::white(on ? 0.9 : 0.35));
        const QString label = shortLabel(stops[std::size_t(i)]);
        p.setFont(on ? bold : medium);
        p.setPen(on ? QColor(Qt::white) : faint);
        p.drawText(QPointF(cx - fm.horizontalAdvance(label) / 2, top + tickH + 2 + fm.ascent()), label);
    }
    // Marks halfway between neighbouring stops, hence one fewer than there are stops.
    for (int k = 0; k < kLast; ++k)
        p.fillRect(QRectF(x0 + k * step + step / 2 - 0.5, 0, 1, 4), Paint::white(0.18));
}

void DurationRuler::paintEvent(QPaintEvent*) {
    const qreal dpr = devicePixelRatioF();
    const QSize px = (QSizeF(size()) * dpr).toSize();
    // The layer is in device pixels, to stay sharp on scaled screens, and is kept between frames
    // until its pixel size changes.
    if (m_layer.size() != px) {
        m_layer = QImage(px, QImage::Format_ARGB32_Premultiplied);
        m_layer.setDevicePixelRatio(dpr);
    }
    m_layer.fill(Qt::transparent);
    {
        QPainter lp(&m_layer);
        lp.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        paintStrip(lp);
        // The ends fade out.
        QLinearGradient fade(0, 0, width(), 0);
        fade.setColorAt(0, Qt::transparent);
        fade.setColorAt(0.18, Qt::black);
        fade.setColorAt(0.82, Qt::black);
        fade.setColorAt(1, Qt::transparent);
        // Multiplies what is drawn by the gradient's alpha; its colours do not matter. Done
        // straight on the widget, this would also fade whatever lies behind the strip, which is
        // why it is drawn in a layer first.
        lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        lp.fillRect(rect(), fade);
    }
    QPainter p(this);
    p.drawImage(QPointF(0, 0), m_layer);
}

void DurationRuler::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    m_pressed = true;
    m_dragging = false;
    m_pressX = e->position().x();
    e->accept();
}

void DurationRuler::mouseMoveEvent(QMouseEvent* e) {
    if (!m_pressed) return QWidget::mouseMoveEvent(e);
    const double dx = e->position().x() - m_pressX;
    // Once past the threshold the press stays a drag, even if the pointer comes back to where it
    // started.
    if (!m_dragging && std::abs(dx) < kDragStart) return;
    m_dragging = true;
    m_drag = dx;
    update();
}

void DurationRuler::mouseReleaseEvent(QMouseEvent* e) {
    if (!m_pressed || e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
    m_pressed = false;
    const double dx = e->position().x() - m_pressX;
    if (!m_dragging) {
        // A tap on a stop picks it.
        const double x0 = width() / 2.0 - index() * step;
        // Rounds to the nearest stop: with stop 3 in the middle, a tap 1.4 steps to its right
        // picks stop 4. A tap beyond either end is ignored.
        const int i = int(std::lround((e->position().x() - x0) / step));
        if (i >= 0 && i <= kLast) choose(i);
        return;
    }
    m_dragging = false;
    // The strip goes on from where the finger left it to the stop it snaps to.
    m_position.setTarget(index() - dx / step, true);
    // The offset now sits in the spring's position: from stop 3, a pull of one step to the left
    // puts it at 4. Left in place, m_drag would be counted twice.
    m_drag = 0;
    // Every assignment publishes, so the strip settles even where the stop stays the same.
    choose(afterDrag(index(), dx));
}

void DurationRuler::wheelEvent(QWheelEvent* e) {
    if (Snapshot::isSet(this)) return QWidget::wheelEvent(e);
    const double d = wheelDelta(e->pixelDelta(), e->angleDelta(), QApplication::wheelScrollLines());
    // A direction of 0 means that the threshold has not been reached, and nothing is written.
    if (const int direction = scrollStep(m_scrollAccum, d)) choose(index() + direction);
    // The home row does not scroll sideways under the ruler.
    e->accept();
}

void DurationRuler::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Right:
    case Qt::Key_Up:
        choose(index() + 1);
        break;
    case Qt::Key_Left:
    case Qt::Key_Down:
        choose(index() - 1);
        break;
    default:
        // Other keys go to the base class, so they can still reach the parent widget.
        return QWidget::keyPressEvent(e);
    }
    e->accept();
}

} // namespace vanto
