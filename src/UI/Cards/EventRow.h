#pragma once

#include <QWidget>
#include <chrono>
#include <functional>

#include "Model/Services/CalendarEvent.h"

namespace vanto {

class LineText;
class NotchContext;
class PillButton;

// One event of the calendar card: its colour, title and time, and a Join button for an online
// meeting that has not ended. Right-click offers the meeting link and the calendar application.
class EventRow : public QWidget {
    Q_OBJECT
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // `now` is the time the row is drawn for; `openCalendar` may be empty (no calendar application).
    EventRow(CalendarEvent event, TimePoint now, NotchContext* context, std::function<bool()> openCalendar,
             QWidget* parent = nullptr);

    // The time line: "All day", "Now · until 10:00 AM", "In 10 min", or the start and end times.
    static QString timeText(const CalendarEvent& e, TimePoint now);
    static bool isUnderway(const CalendarEvent& e, TimePoint now);
    // The Join button is green from 15 minutes before the start, also once the meeting began.
    static bool joinIsUrgent(const CalendarEvent& e, TimePoint now);
    // "Join on " and the link's host, or "the call" for a link without one.
    static QString joinHelp(const std::string& url);
    // The title, the calendar and the location, one a line.
    static QString help(const CalendarEvent& e);

    const CalendarEvent& event() const { return m_event; }
    PillButton* joinButton() const { return m_join; }
    LineText* timeLine() const { return m_time; }
    // The context menu as it would open; the caller owns it.
    QMenu* buildMenu();

protected:
    void contextMenuEvent(QContextMenuEvent*) override;

private:
    CalendarEvent m_event;
    NotchContext* m_context;
    std::function<bool()> m_openCalendar;
    LineText* m_time = nullptr;
    PillButton* m_join = nullptr;
};

} // namespace vanto
