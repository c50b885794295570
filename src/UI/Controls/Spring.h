#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

namespace vanto {

// One animated number: a damped spring given by response and damping fraction (mass 1, stiffness
// (2π/response)², damping 4π·fraction/response), or, with reduce motion, an ease-out over a fixed
// time. Retargeting keeps the current velocity so a change mid-flight stays smooth.
class Spring {
public:
    struct Curve {
        double response = 0.4;
        double dampingFraction = 0.82;
        double easeOutDuration = 0; // above 0: an ease-out of this length instead of the spring
    };

    Spring() = default;
    explicit Spring(double value) : m_value(value), m_target(value) {}

    void setCurve(Curve c) { m_curve = c; }
    // Jumps at once when `immediately` is set or the curve has nothing to animate.
    void setTarget(double target, bool immediately = false);
    double value() const { return m_value; }
    double target() const { return m_target; }
    bool settled() const { return !m_moving; }
    // Advances by dt seconds; returns true while still moving.
    bool step(double dt);

private:
    Curve m_curve;
    double m_value = 0;
    double m_target = 0;
    double m_velocity = 0;
    bool m_moving = false;
    double m_easeFrom = 0;
    double m_easeTime = 0;
};

// Drives springs at the display's frame rate while any of them moves, then stops.
class SpringTicker : public QObject {
    Q_OBJECT
public:
    explicit SpringTicker(QObject* parent = nullptr);
    void add(Spring* s) { m_springs.push_back(s); }
    void clear() { m_springs.clear(); }
    // Call after retargeting; `onFrame` runs after every step.
    void kick();
    std::function<void()> onFrame;

private:
    void tick();
    std::vector<Spring*> m_springs;
    QTimer m_timer;
    QElapsedTimer m_clock;
};

} // namespace vanto
