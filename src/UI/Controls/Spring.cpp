/*
 * Animates numbers towards targets and drives them from one timer. A caller retargets its springs
 * and then calls kick(); each tick measures the time passed, steps every spring and calls onFrame.
 * The ticker holds plain pointers, so an added spring must stay alive until clear().
 */
#include "UI/Controls/Spring.h"

#include <cmath>
#include <numbers>

namespace vanto {

void Spring::setTarget(double target, bool immediately) {
    if (!std::isfinite(target)) return;
    if (immediately) {
        m_value = m_target = target;
        m_velocity = 0;
        m_moving = false;
        return;
    }
    if (target == m_target && !m_moving && m_value == target) return;
    m_target = target;
    // A spring at its target but still carrying velocity keeps moving.
    m_moving = m_value != target || m_velocity != 0;
    m_easeFrom = m_value;
    m_easeTime = 0;
}

bool Spring::step(double dt) {
    if (!m_moving) return false;
    // A late frame counts as at most 0.05 s, so a stall does not make the value leap.
    dt = std::clamp(dt, 0.0, 0.05);
    if (m_curve.easeOutDuration > 0) {
        m_easeTime += dt;
        const double u = std::min(1.0, m_easeTime / m_curve.easeOutDuration);
        // Cubic ease-out: halfway through the time, u = 0.5 gives 1 - 0.125 = 0.875 of the way.
        const double eased = 1 - (1 - u) * (1 - u) * (1 - u);
        m_value = m_easeFrom + (m_target - m_easeFrom) * eased;
        m_velocity = 0;
        if (u >= 1) m_moving = false;
        return m_moving;
    }
    const double omega = 2 * std::numbers::pi / std::max(0.01, m_curve.response);
    const double k = omega * omega;
    const double c = 2 * m_curve.dampingFraction * omega;
    // Semi-implicit Euler in small sub-steps keeps the stiff springs stable.
    const int n = std::max(1, int(std::ceil(dt / 0.002)));
    // A dt of 0.015 gives 8 sub-steps of 0.001875 s.
    const double h = dt / n;
    for (int i = 0; i < n; ++i) {
        const double a = -k * (m_value - m_target) - c * m_velocity;
        m_velocity += a * h;
        m_value += m_velocity * h;
    }
    // Both must be small: a spring swinging through its target is near it but still fast.
    if (std::abs(m_value - m_target) < 0.01 && std::abs(m_velocity) < 0.05) {
        m_value = m_target;
        m_velocity = 0;
        m_moving = false;
    }
    return m_moving;
}

SpringTicker::SpringTicker(QObject* parent) : QObject(parent) {
    m_timer.setInterval(16);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SpringTicker::tick);
}

void SpringTicker::kick() {
    if (!m_timer.isActive()) {
        // Restarted here so that the idle time does not count in the first step.
        m_clock.start();
        m_timer.start();
    }
}

void SpringTicker::tick() {
    const double dt = m_clock.restart() / 1000.0;
    bool moving = false;
    // step() stands left of the || so that every spring advances, even after one has reported
    // moving.
    for (Spring* s : m_springs)
        moving = s->step(dt) || moving;
    if (onFrame) onFrame();
    if (!moving) m_timer.stop();
}

} // namespace vanto
