#pragma once

#include <QTimer>
#include <QWidget>
#include <optional>
#include <string>

#include "Core/Geometry.h"
#include "Model/Shell/Live.h"
#include "UI/Notch/NotchContext.h"

namespace vanto {

class Artwork;
class BesideNotch;
class LineText;
class MusicBars;
class ProgressRing;
class SymbolView;

// Now playing beside the notch: the artwork on the left, the dancing bars on the right.
class MediaLive : public QWidget {
    Q_OBJECT
public:
    MediaLive(Size notch, double side, NotchContext* ctx, QWidget* parent = nullptr);
    void refresh();

private:
    NotchContext* m_ctx;
    Artwork* m_art;
    MusicBars* m_bars;
};

// A running timer beside the notch: its ring on the left, the time left on the right.
class TimerLive : public QWidget {
    Q_OBJECT
public:
    TimerLive(Size notch, double side, NotchContext* ctx, QWidget* parent = nullptr);
    void refresh();
    // The remaining time rounded up to whole seconds, never below zero.
    static std::string text(double remaining);

private:
    NotchContext* m_ctx;
    ProgressRing* m_ring;
    LineText* m_text;
};

// Keep-awake beside the notch: a cup (or a laptop with the lid closed) and the time left.
class AwakeLive : public QWidget {
    Q_OBJECT
public:
    AwakeLive(Size notch, double side, NotchContext* ctx, QWidget* parent = nullptr);
    void refresh();
    static std::string text(NotchContext::TimePoint end, NotchContext::TimePoint now);
    static std::string accessibleLabel(std::optional<NotchContext::TimePoint> end,
                                       NotchContext::TimePoint now);

private:
    NotchContext* m_ctx;
    SymbolView* m_symbol;
    SymbolView* m_infinity;
    LineText* m_text;
    QTimer m_timeline;
};

// The live activity beside the notch, one of media, timer, charging or keep-awake.
class LiveBesideNotch : public QWidget {
    Q_OBJECT
public:
    LiveBesideNotch(Live live, Size notch, NotchContext* ctx, QWidget* parent = nullptr);
    void setLive(Live live);
    Live live() const { return m_live; }

    // The width of each side area for an activity.
    static double side(Live live, double notchHeight);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void build();
    void refresh();
    Live m_live;
    Size m_notch;
    NotchContext* m_ctx;
    QWidget* m_body = nullptr;
    LineText* m_percent = nullptr;
};

} // namespace vanto
