/*
 * Draws a notch whose size and contents depend on a single spring value, 0 for small and 1 for
 * fully grown. grow() sets the spring's target, the ticker asks for a repaint on each frame, and
 * paintEvent reads the value to size the notch and fade in the activity. No geometry is stored
 * between paints.
 */
#include "UI/Settings/WelcomeIllustration.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "UI/Controls/Paint.h"
#include "UI/Notch/NotchShape.h"

namespace vanto {

namespace {
constexpr double kDelay = 0.5; // seconds before the notch grows

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}
} // namespace

WelcomeIllustration::WelcomeIllustration(QWidget* parent) : QWidget(parent) {
    setFixedHeight(kHeight);
    m_spring.setCurve({0.6, 0.75, 0});
    m_ticker.add(&m_spring);
    m_ticker.onFrame = [this] { update(); };
}

void WelcomeIllustration::grow(bool immediately) {
    if (immediately) {
        // This path doesn't look at m_grown first, so it can also finish a growth that is waiting
        // or under way.
        m_grown = true;
        m_spring.setTarget(1, true);
        update();
        return;
    }
    if (m_grown) return;
    // Set before the delay, so further calls don't queue a second start. During that half second
    // grown() is already true while the spring hasn't been started.
    m_grown = true;
    // Passing this as context drops the pending call if the widget is destroyed first.
    QTimer::singleShot(int(kDelay * 1000), this, [this] {
        m_spring.setTarget(1);
        m_ticker.kick();
    });
}

void WelcomeIllustration::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = rect();
    QLinearGradient g(card.topLeft(), card.bottomLeft());
    g.setColorAt(0, QColor::fromRgbF(0.16f, 0.2f, 0.36f));
    g.setColorAt(1, QColor::fromRgbF(0.45f, 0.3f, 0.55f));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(card, 18, 18);

    // The spring overshoots a little; the size follows it, the overlay's opacity stays within 0…1.
    const double t = m_spring.value();
    // Halfway, at t = 0.5, the notch is 240 by 59; an overshoot to 1.05 makes it 339 by 95.3. It
    // stays centred and fixed to the card's top edge.
    const double w = lerp(150, 330, t), h = lerp(26, 92, t);
    const QRectF notch(card.center().x() - w / 2, card.top(), w, h);
    p.save();
    p.setClipPath([&] {
        QPainterPath clip;
        clip.addRoundedRect(card, 18, 18);
        return clip;
    }());
    p.setBrush(Qt::black);
    p.drawPath(NotchShape{10, 22}.path(notch));
    p.restore();
    paintActivity(p, notch, std::clamp(t, 0.0, 1.0));
}

void WelcomeIllustration::paintActivity(QPainter& p, const QRectF& notch, double opacity) {
    if (opacity <= 0) return;
    p.save();
    p.setOpacity(opacity);
    // The contents hang from the notch's bottom edge and so move down as it grows. At 330 by 92
    // the row is 278 wide and ends at 78, which puts the art between 38 and 78.
    const QRectF row = notch.adjusted(26, 0, -26, -14);
    const QRectF art(row.left(), row.bottom() - 40, 40, 40);
    QLinearGradient warm(art.topLeft(), art.bottomRight());
    warm.setColorAt(0, QColor(255, 149, 0));
    warm.setColorAt(1, QColor(255, 45, 85));
    p.setPen(Qt::NoPen);
    p.setBrush(warm);
    p.drawRoundedRect(art, 7, 7);
    // The two bars sit around the art's middle: the upper ends 3 px above it, the lower starts on
    // it.
    const double lines = art.center().y();
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(art.right() + 10, lines - 3 - 7, 110, 7), 3.5, 3.5);
    p.setBrush(QColor(255, 255, 255, 128));
    p.drawRoundedRect(QRectF(art.right() + 10, lines, 70, 6), 3, 3);
    Paint::drawSymbol(p, "pause.fill", 20, QRectF(row.right() - 24, art.top(), 24, 40), Qt::white,
                      Qt::AlignCenter);
    p.restore();
}

} // namespace vanto
