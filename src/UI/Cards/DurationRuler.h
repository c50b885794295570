#pragma once

#include <QImage>
#include <QWidget>
#include <array>

#include "Core/Published.h"
#include "UI/Controls/Spring.h"

namespace vanto {

// A horizontal ruler of keep-awake lengths: the chosen stop sits in the middle, a drag or the wheel
// moves along the stops, a tap picks one. It only ever writes one of its stops.
class DurationRuler : public QWidget {
    Q_OBJECT
public:
    // Minutes; 0 is no time limit and comes last.
    static constexpr std::array<int, 13> stops{15, 30, 45, 60, 90, 120, 180, 240, 360, 480, 600, 720, 0};
    static constexpr double step = 30;
    // How far trackpad scrolling goes before it moves one stop.
    static constexpr double scrollThreshold = 18;

    // "15m", "1h", "1.5h", "∞".
    static QString shortLabel(int minutes);
    // The position of the minutes among the stops; that of 60 when they are not a stop.
    static int indexOf(int minutes);
    // The position a drag of this horizontal translation leaves the ruler at.
    static int afterDrag(int index, double translation);
    // Adds one scroll delta to the running sum; answers -1 or +1 (a step along the stops) when the
    // sum crossed the threshold, which starts it again, else 0.
    static int scrollStep(double& accumulated, double delta);
    // A wheel event's delta: the larger axis, precise (trackpad) deltas as they come, wheel notches
    // of `lines` lines times 8.
    static double wheelDelta(QPoint pixelDelta, QPoint angleDelta, int lines);

    explicit DurationRuler(Published<int>& minutes, QWidget* parent = nullptr);

    int index() const { return indexOf(m_minutes()); }
    double dragOffset() const { return m_drag; }
    double scrollAccumulated() const { return m_scrollAccum; }
    QSize sizeHint() const override { return {190, 30}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    void choose(int index);
    void indexChanged();
    void paintStrip(QPainter& p) const;
    void updateAccessibleValue();

    Published<int>& m_minutes;
    double m_drag = 0;
    double m_scrollAccum = 0;
    bool m_pressed = false;
    bool m_dragging = false;
    double m_pressX = 0;
    Spring m_position;
    SpringTicker m_ticker;
    mutable QImage m_layer;
    Subscription m_subscription;
};

} // namespace vanto
