#pragma once

#include <QAbstractButton>

#include "Core/Published.h"
#include "UI/Controls/Card.h"

class QStackedLayout;

namespace vanto {

class IconButton;
class LineText;
class NotchModel;
class ProgressRing;
class TimerModel;

// One preset of the idle timer card: its title on a faint rounded tile that is also its hit shape.
class TimerPreset : public QAbstractButton {
    Q_OBJECT
public:
    TimerPreset(const QString& title, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The text whose width decides when the title shrinks, so a row of presets shrinks alike.
    void setFitText(const QString& text) { m_fit = text; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_fit;
};

// The countdown card: the presets while no countdown is active; while one runs or is paused, a ring
// with the time left and buttons to pause or resume, add a minute and stop.
class TimerWidget : public Card {
    Q_OBJECT
public:
    TimerWidget(TimerModel& timer, NotchModel& model, QWidget* parent = nullptr);

    bool showsCountdown() const;
    QString clockText() const;
    double ringProgress() const;
    IconButton* pauseButton() const { return m_pause; }
    IconButton* addButton() const { return m_add; }
    IconButton* stopButton() const { return m_stop; }
    std::vector<TimerPreset*> presets() const { return m_presets; }

private:
    QWidget* buildIdle();
    QWidget* buildActive();
    void refresh();

    TimerModel& m_timer;
    NotchModel& m_model;
    QStackedLayout* m_pages = nullptr;
    QWidget* m_idle = nullptr;
    QWidget* m_active = nullptr;
    ProgressRing* m_ring = nullptr;
    LineText* m_clock = nullptr;
    IconButton* m_pause = nullptr;
    IconButton* m_add = nullptr;
    IconButton* m_stop = nullptr;
    std::vector<TimerPreset*> m_presets;
    SubscriptionBag m_subscriptions;
};

} // namespace vanto
