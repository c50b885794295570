#pragma once

#include <QAbstractButton>
#include <chrono>
#include <functional>

#include "Core/Published.h"
#include "UI/Controls/Card.h"

class QStackedLayout;
class QVBoxLayout;

namespace vanto {

class CalendarService;
class LineText;
class NotchContext;
class Prefs;
class VScroll;

// The calendar card: today's date, then what the calendar's access allows: the request to read the
// calendars, a note that access is off, or the agenda of the coming days with Join buttons.
class CalendarWidget : public Card {
    Q_OBJECT
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // `openCalendar` opens the user's calendar application; empty when there is none.
    CalendarWidget(CalendarService& calendar, Prefs& prefs, NotchContext* context,
                   std::function<bool()> openCalendar, QWidget* parent = nullptr);

    // The heading of a later day: "Tomorrow", else the weekday and date.
    static QString dayTitle(TimePoint day, TimePoint now);
    // The line under "Nothing else today".
    static QString emptyHint(std::size_t agendaDays, int calendarDays);

    enum class Body { request, denied, agenda };
    Body body() const;
    // The texts of the agenda as drawn, one entry a line (headings, event titles, empty block).
    QWidget* agenda() const { return m_agenda; }
    LineText* weekdayText() const { return m_weekday; }
    LineText* dateText() const { return m_date; }

private:
    QWidget* buildHeader();
    QWidget* buildRequest();
    QWidget* buildDenied();
    void refresh();
    void rebuildAgenda(TimePoint now);
    TimePoint now() const;

    CalendarService& m_calendar;
    Prefs& m_prefs;
    NotchContext* m_context;
    std::function<bool()> m_openCalendar;
    LineText* m_weekday = nullptr;
    LineText* m_date = nullptr;
    QStackedLayout* m_bodies = nullptr;
    QWidget* m_request = nullptr;
    QWidget* m_denied = nullptr;
    VScroll* m_scroll = nullptr;
    QWidget* m_agenda = nullptr;
    SubscriptionBag m_subscriptions;
};

} // namespace vanto
