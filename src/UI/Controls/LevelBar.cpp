/*
 * Draws a track and a fill that slides to each new level. m_level keeps the value as given, while
 * m_shown holds the clamped fraction being painted and is moved by the animation.
 */
#include "UI/Controls/LevelBar.h"

#include <QPainter>
#include <cmath>

#include "UI/Controls/Paint.h"
#include "UI/Controls/Snapshot.h"

namespace vanto {

double LevelBar::clamped(double level) {
    // std::clamp would hand NaN straight back, so such values are settled first.
    if (!std::isfinite(level)) return std::isinf(level) && level > 0 ? 1 : 0;
    return std::clamp(level, 0.0, 1.0);
}

LevelBar::LevelBar(double level, QWidget* parent) : QWidget(parent), m_level(level), m_shown(clamped(level)) {
    setAttribute(Qt::WA_TranslucentBackground);
    m_anim.setDuration(120);
    m_anim.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_shown = v.toDouble();
        update();
    });
}

void LevelBar::setLevel(double level) {
    m_level = level;
    const double target = clamped(level);
    m_anim.stop();
    // A still image or a hidden bar has nobody to watch the slide, so it takes the target at once.
    if (Snapshot::isSet(this) || !isVisible()) {
        m_shown = target;
        update();
        return;
    }
    // Starting from what is drawn keeps the fill from jumping when a new level arrives in the
    // middle of a slide.
    m_anim.setStartValue(m_shown);
    m_anim.setEndValue(target);
    m_anim.start();
}

void LevelBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    p.fillPath(Paint::capsule(r), Paint::white(0.22));
    if (m_shown > 0)
        p.fillPath(Paint::capsule(QRectF(r.left(), r.top(), r.width() * m_shown, r.height())), Qt::white);
}

} // namespace vanto
