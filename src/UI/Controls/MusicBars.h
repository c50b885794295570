#pragma once

#include <QColor>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

namespace vanto {

// Four equaliser bars that dance while playing and rest at 3 pt otherwise.
class MusicBars : public QWidget {
    Q_OBJECT
public:
    MusicBars(bool playing, QColor color, QWidget* parent = nullptr);
    void set(bool playing, QColor color);

    // A bar's height in points for a time in seconds since the start of 2001 and a bar index 0...3.
    static double height(double t, int i);
    // The row for a time; without one every bar is 3 pt.
    static std::array<double, 4> bars(std::optional<double> t);
    // The clock the bars read; tests fix it so renders repeat.
    static void setTimeSource(std::function<double()> source);
    static double now();

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void tick();
    void updateTimer();
    bool m_playing;
    QColor m_color;
    std::array<double, 4> m_from{3, 3, 3, 3};
    std::array<double, 4> m_to{3, 3, 3, 3};
    double m_progress = 1;
    QTimer m_timer;
    QVariantAnimation m_anim;
};

} // namespace vanto
