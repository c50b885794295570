#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace vanto {

// A horizontal level: a faint capsule track with a white capsule fill from the leading edge.
class LevelBar : public QWidget {
    Q_OBJECT
public:
    explicit LevelBar(double level = 0, QWidget* parent = nullptr);
    // Changes after the first slide over 0.12 s.
    void setLevel(double level);
    double level() const { return m_level; }
    // The fraction drawn: 0 to 1, with anything not a number as 0.
    static double clamped(double level);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double m_level = 0;
    double m_shown = 0;
    QVariantAnimation m_anim;
};

} // namespace vanto
