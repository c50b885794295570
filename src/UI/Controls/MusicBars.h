#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "UI/Controls/WindowBlit.h"

namespace vanto {

// Four equaliser bars that dance while playing and rest at 3 pt otherwise.
class MusicBars : public QWidget {
    Q_OBJECT
public:
    MusicBars(bool playing, QColor color, QWidget* parent = nullptr);
    void set(bool playing, QColor color);
    // The colour the row stands on, where it is one flat colour: the row then paints it itself, so
    // a frame redraws only its own rectangle and nothing beneath it.
    void setBackdrop(QColor color);
    // Where the row may put its frames straight onto the window while it plays on a flat backdrop in
    // full view; without one every frame goes through the toolkit's repaint.
    void setBlit(WindowBlit* blit);

    // A bar's height in points for a time in seconds since the start of 2001 and a bar index 0...3.
    static double height(double t, int i);
    // The row for a time; without one every bar is 3 pt.
    static std::array<double, 4> bars(std::optional<double> t);
    // The clock the bars read; tests fix it so renders repeat.
    static void setTimeSource(std::function<double()> source);
    static double now();

    // One 0.14 s ease-in-out step of the row from one set of heights to the next.
    struct Tween {
        std::array<double, 4> from{3, 3, 3, 3};
        std::array<double, 4> to{3, 3, 3, 3};
        static constexpr double duration = 0.14; // seconds
        // The heights `elapsed` seconds into the step (the end heights after it).
        std::array<double, 4> at(double elapsed) const;
        // The bar that moves furthest in this step.
        int lead() const;
        // The first time after `elapsed`, within the step, at which the lead bar's height drawn in
        // device pixels of `scale` changes; the step's end when it does not change again. Every bar
        // follows the same curve, so between two such times no bar moves by more than a device pixel
        // and the others need no wake-ups of their own.
        double nextChange(double elapsed, double scale) const;
        // The heights drawn `elapsed` seconds into the step, in device pixels: every bar where the
        // curve puts the lead bar on the pixel it shows (so they change only where the lead bar
        // does), and the end heights once it has drawn its last change, so that the end of a step
        // asks for no frame of its own.
        std::array<int, 4> drawn(double elapsed, double scale) const;
    };

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tick();
    void frame();
    void updateTimer();
    double elapsed() const;
    double advance(double t);
    std::optional<int> waitMs(double elapsed, double scale) const;
    std::array<int, 4> drawnAt(double elapsed, double scale) const;
    std::array<int, 4> drawnNow(double scale) const;
    QRectF barRect(int i, int px, double scale) const;
    std::optional<QPoint> blitTarget(double scale) const;
    bool put(const std::array<int, 4>& px, double scale);
    // Frames put ahead into the desktop's queue, so that the row wakes about once a second rather
    // than at every frame.
    struct Reckoning {
        Tween tween;
        double stepStart;
        std::array<int, 4> painted;
        double wake;
    };
    // Heights of the bars in device pixels, each at its time on the bars' clock.
    using Frames = std::vector<std::pair<double, std::array<int, 4>>>;
    Reckoning saved() const;
    void restore(const Reckoning& r);
    // Runs the wake-ups the timer would run, from the one due at m_wake to the last before `until`,
    // each at its due time; the heights of those that draw something new go to `frames`.
    void reckon(double until, double scale, Frames* frames);
    bool startQueue(double scale);
    void extendQueue();
    bool send(double t, double scale, const Frames& frames);
    void dropQueue();
    void compose(const std::array<int, 4>& px, int scale);
    bool m_playing;
    QColor m_color;
    QColor m_backdrop;
    Tween m_tween;
    double m_stepStart = 0; // on the bars' clock
    std::array<int, 4> m_painted{-1, -1, -1, -1};
    WindowBlit* m_blit = nullptr;
    QImage m_frame;
    // One bar's device columns, by bar and drawn height, for the colours and scale of the key.
    std::map<std::pair<int, int>, QImage> m_columns;
    std::tuple<QRgb, QRgb, int, int, int> m_columnsKey;
    // Frames were put on the window past the backing store, which still holds an older one.
    bool m_behind = false;
    std::unique_ptr<WindowBlit::Queue> m_queue;
    bool m_queueTried = false;
    // While frames wait in the queue, the row's members stand at the last of them and m_wake is the
    // wake-up after it; the anchor is the row at a wake-up at or before now, to reckon back from.
    bool m_queued = false;
    double m_wake = 0;
    Reckoning m_anchor;
    double m_lastPaint = -1e300; // on the bars' clock
    QPointer<QWidget> m_watched;
    // One timer for the whole timeline: it wakes only when the lead bar's drawn height changes, or
    // at the start of a step in which it does not change; while frames are queued, a little before
    // the last of them.
    QTimer m_timer{this};
};

} // namespace vanto
