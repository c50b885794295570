#pragma once

#include <QTimer>

#include "Core/Published.h"
#include "UI/Controls/Card.h"

class QAbstractButton;

namespace vanto {

class DurationRuler;
class KeepAwake;
class LineText;
class NotchContext;
class Prefs;
class SymbolView;

// The Keep Awake card: whether the computer is kept awake and for how long; off, a ruler to choose
// the length and Start; on, the time left, Turn Off and two chips that add time; below, the screen
// and lid-closed options. Everything it shows comes from keep-awake and the settings.
class AwakeWidget : public Card {
    Q_OBJECT
public:
    // The context gives the clock of the countdown.
    AwakeWidget(KeepAwake& awake, Prefs& prefs, NotchContext* ctx, QWidget* parent = nullptr);
    ~AwakeWidget() override;

    DurationRuler* ruler() const { return m_ruler; }
    // The countdown or length line as shown.
    QString stateText() const;
    // Redraws the countdown from the clock; the one-second timer runs it while a timed keep-awake shows.
    void tick();
    bool countdownRunning() const { return m_timer.isActive(); }

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QWidget* buildHeader();
    QWidget* buildOn();
    QWidget* buildOff();
    QWidget* buildOptions();
    void refresh();

    KeepAwake& m_awake;
    Prefs& m_prefs;
    NotchContext* m_ctx;
    QAbstractButton* m_start = nullptr;
    QAbstractButton* m_turnOff = nullptr;
    QWidget* m_on = nullptr;
    QWidget* m_extend = nullptr;
    QWidget* m_off = nullptr;
    SymbolView* m_infinity = nullptr;
    LineText* m_countdown = nullptr;
    LineText* m_onCaption = nullptr;
    LineText* m_length = nullptr;
    DurationRuler* m_ruler = nullptr;
    QAbstractButton* m_screenChip = nullptr;
    QAbstractButton* m_lidChip = nullptr;
    QTimer m_timer;
    SubscriptionBag m_subscriptions;
};

} // namespace vanto
