#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Core/LocalCalendar.h"
#include "Core/Published.h"
#include "Ports/EventStore.h"
#include "Ports/MainQueue.h"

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
        m_zone = LocalCalendar::zoneIdentity();
        m_day = LocalCalendar::startOfDay(m_queue.now());
        m_timer = m_queue.every(
            Seconds(30),
            [this, onChange = std::move(onChange)] {
                // A new zone may keep the day's start (Berlin and Lagos in winter) and still move
                // every all-day event of the summer.
                auto zone = LocalCalendar::zoneIdentity();
                auto day = LocalCalendar::startOfDay(m_queue.now());
                if (day == m_day && zone == m_zone) return;
                m_day = day;
                m_zone = std::move(zone);
                onChange();
            },
            Seconds(5));
    }

private:
    MainQueue& m_queue;
    WorkItem m_timer;
    LocalCalendar::TimePoint m_day{};
    std::string m_zone;
};

// The permission as the calendar and reminders services show it (unknown, granted, denied):
// only full access is granted; write-only access cannot show anything.
template <class Access> Access accessFrom(EventStore::AuthorizationStatus status) {
    switch (status) {
    case EventStore::AuthorizationStatus::fullAccess:
        return Access::granted;
    case EventStore::AuthorizationStatus::restricted:
    case EventStore::AuthorizationStatus::denied:
    case EventStore::AuthorizationStatus::writeOnly:
        return Access::denied;
    case EventStore::AuthorizationStatus::notDetermined:
        return Access::unknown;
    }
    return Access::unknown;
}

// What a started store service keeps registered for good: the store-changed and day-changed
// observers (each reloads) and its repeating check. Everything holds the owner weakly.
class StoreObservers {
public:
    explicit StoreObservers(MainQueue& queue) : m_queue(queue), m_day(queue) {}
    ~StoreObservers() { m_timer.cancel(); }
    StoreObservers(const StoreObservers&) = delete;
    StoreObservers& operator=(const StoreObservers&) = delete;

    bool started() const { return m_timer.state() != nullptr; }

    void start(EventStore& store, std::weak_ptr<int> owner, std::function<void()> reload, Seconds interval,
               Seconds tolerance, std::function<void()> check) {
        auto guarded = [owner](std::function<void()> fn) {
            return [owner, fn = std::move(fn)] {
                if (owner.lock()) fn();
            };
        };
        m_storeChanged = store.onStoreChanged(guarded(reload));
        m_day.start(guarded(reload));
        m_timer = m_queue.every(interval, guarded(std::move(check)), tolerance);
    }

private:
    MainQueue& m_queue;
    DayWatch m_day;
    Subscription m_storeChanged;
    WorkItem m_timer;
};

} // namespace vanto
