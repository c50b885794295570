#pragma once

#include <QColor>
#include <QWidget>

namespace vanto {

// A circular progress arc over a faint full-circle track, starting at twelve o'clock, clockwise. The
// stroke lies inside the widget's square.
class ProgressRing : public QWidget {
    Q_OBJECT
public:
    ProgressRing(double progress, QColor color, double lineWidth, QWidget* parent = nullptr);
    void setProgress(double progress);
    double progress() const { return m_progress; }
    // The part of the circle drawn: at most a full turn, at least a dot-sized start.
    static double arcFraction(double progress);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double m_progress;
    QColor m_color;
    double m_lineWidth;
};

} // namespace vanto
