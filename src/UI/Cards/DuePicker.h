#pragma once

#include <QDateTime>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

class QCalendarWidget;
class QCheckBox;
class QTimeEdit;

namespace vanto {

// The popover in which a due date, and optionally a time of day, is picked for the task being
// typed: three quick presets, a calendar from today on, a time switch and Set or Clear. It closes on
// a click outside it too. Dates are in the local time zone.
class DuePicker : public QWidget {
    Q_OBJECT
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // The locale's short time of day, without seconds (some locales' short form has them).
    static QString timeFormat();
    // The next whole hour after now: 14:20 gives 15:00, 14:00 exactly 15:00.
    static TimePoint nextHour(TimePoint now);
    // Up to the next quarter hour (one already on a quarter stays), seconds cleared.
    static TimePoint quarterHourUp(TimePoint at);
    // The start of today plus the days, at the hour; falls back to now where that time cannot be made.
    static TimePoint dayAt(TimePoint now, int dayOffset, int hour);
    // Set: the day at the hour and minute with the time on, else the start of the day; none where
    // that time does not exist.
    static std::optional<TimePoint> commit(TimePoint day, int hour, int minute, bool withTime);

    // `done` gets the picked due date and whether it carries a time (Clear hands back none and the
    // flag as it was); `closed` runs however the popover closes, after `done` where that ran.
    DuePicker(std::optional<TimePoint> due, bool hasTime, TimePoint now, QWidget* parent = nullptr);
    ~DuePicker() override;

    std::function<void(std::optional<TimePoint> due, bool hasTime)> done;
    std::function<void()> closed;

    // Shows it below the anchor, its arrow side on the anchor's bottom edge.
    void popUp(QWidget* anchor);

    // The picker's state, for the card and its tests.
    bool withTime() const;
    QDate day() const;
    QTime time() const;
    void setWithTime(bool on);
    void setDay(QDate day);
    void setTime(QTime time);
    void preset(int index); // 0 Later Today, 1 Tonight, 2 Tomorrow
    void set();
    void clear();

protected:
    void paintEvent(QPaintEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void finish(std::optional<TimePoint> due, bool hasTime);
    void timeSwitched();

    TimePoint m_now;
    bool m_hadDue = false;
    bool m_hasTime = false;
    bool m_closedOnce = false;
    QCalendarWidget* m_calendar = nullptr;
    QCheckBox* m_switch = nullptr;
    QTimeEdit* m_time = nullptr;
};

} // namespace vanto
