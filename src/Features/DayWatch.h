#pragma once

#include <functional>

#include "Core/LocalCalendar.h"
#include "Platform/MainQueue.h"

namespace vanto {

// Calls back when the local calendar day changes (midnight, a time-zone change, a wake from a
// suspend that crossed midnight). Compares the day every 30 s, so it never drifts over a suspend.
class DayWatch {
public:
    explicit DayWatch(MainQueue& queue) : m_queue(queue) {}
    ~DayWatch() { m_timer.cancel(); }
    DayWatch(const DayWatch&) = delete;
    DayWatch& operator=(const DayWatch&) = delete;

    void start(std::function<void()> onChange) {
        m_timer.cancel();
        m_day = LocalCalendar::startOfDay(m_queue.now());
        m_timer = m_queue.every(
            Seconds(30),
            [this, onChange = std::move(onChange)] {
                auto day = LocalCalendar::startOfDay(m_queue.now());
                if (day == m_day) return;
                m_day = day;
                onChange();
            },
            Seconds(5));
    }

private:
    MainQueue& m_queue;
    WorkItem m_timer;
    LocalCalendar::TimePoint m_day{};
};

} // namespace vanto
