#pragma once

#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>

#include "Core/Published.h"

namespace vanto {

class MediaController;

// The position bar of the playing track with the elapsed and remaining times. While the track plays
// it redraws once a second; a drag along the bar shows the position under the pointer and seeks there
// when released.
class Scrubber : public QWidget {
    Q_OBJECT
public:
    using TimePoint = std::chrono::system_clock::time_point;

    Scrubber(MediaController& media, std::function<TimePoint()> clock, QWidget* parent = nullptr);

    // The filled share of the bar: elapsed over duration within 0...1; 0 without a usable duration.
    static double fraction(double elapsed, double duration);
    // The position a drag at x along a bar of that width points at; none when the track cannot seek.
    static std::optional<double> dragTarget(double x, double width, double duration, bool canSeek);
    // The elapsed and the remaining time ("-" and the time left, never below 0); none without a
    // duration above 0.
    static std::optional<std::pair<QString, QString>> labels(double elapsed, double duration);

    std::optional<double> dragging() const { return m_dragging; }
    // The position shown now: the drag's while dragging, else the track's clock.
    double shownElapsed() const;
    bool ticking() const { return m_tick.isActive(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    double duration() const;
    void dragTo(double x);
    void setDragging(std::optional<double> value);
    void updateTicking();
    void changed();

    MediaController& m_media;
    std::function<TimePoint()> m_clock;
    std::optional<double> m_dragging;
    bool m_pressed = false;
    double m_barHeight = 4;
    QVariantAnimation m_grow;
    QTimer m_tick;
    SubscriptionBag m_subscriptions;
};

} // namespace vanto
