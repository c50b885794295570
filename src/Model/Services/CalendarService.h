#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Core/Published.h"
#include "Model/Services/CalendarEvent.h"
#include "Model/Services/StoreObservers.h"
#include "Ports/EventStore.h"
#include "Ports/MainQueue.h"

namespace vanto {

// Keeps the events of the coming days of the user's visible calendars and raises the heads-up of
// a meeting about to start. Main thread only.
class CalendarService {
public:
    enum class Access { unknown, granted, denied };

    struct CalendarInfo {
        std::string id;
        std::string title;
        Color color = Color::systemBlue();
        friend bool operator==(const CalendarInfo&, const CalendarInfo&) = default;
    };

    struct AgendaDay {
        std::chrono::system_clock::time_point day; // the start of the day
        std::vector<CalendarEvent> events;
        friend bool operator==(const AgendaDay&, const AgendaDay&) = default;
    };

    // The settings it reads, each read when it is needed.
    struct Settings {
        std::function<bool()> calendarEnabled;
        std::function<std::set<std::string>()> hiddenCalendars;
        std::function<int()> calendarDays;
        std::function<bool()> meetingHeadsUp;
    };

    CalendarService(MainQueue& queue, EventStore& store, Settings settings);
    ~CalendarService();
    CalendarService(const CalendarService&) = delete;
    CalendarService& operator=(const CalendarService&) = delete;

    Published<Access> access{Access::unknown};
    Published<std::vector<CalendarEvent>> events{};
    Published<std::vector<CalendarInfo>> calendars{};
    // Bumped on every heads-up check (every 30 s once started), so relative times redraw.
    Published<std::uint64_t> willChange{0};

    std::function<void(const CalendarEvent&)> onSoon;

    // The first call starts watching the store and the day and the 30 s check; every call reloads.
    void start();
    void reload();
    void requestAccess();
    std::vector<AgendaDay> agenda(std::chrono::system_clock::time_point now) const;

    static Access accessFor(EventStore::AuthorizationStatus status);
    // The heads-up check (run by the timer).
    void tick();

private:
    void updateAccess();

    MainQueue& m_queue;
    EventStore& m_store;
    Settings m_settings;
    StoreObservers m_observers;
    std::set<std::string> m_announced;
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

} // namespace vanto
