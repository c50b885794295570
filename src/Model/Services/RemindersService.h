#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Core/Published.h"
#include "Model/Services/StoreObservers.h"
#include "Model/Services/TaskItem.h"
#include "Ports/EventStore.h"
#include "Ports/MainQueue.h"

namespace vanto {

// The user's incomplete reminders as tasks, their due alerts, and the task commands (add from
// typed text, complete, snooze, delete). Main thread only; the fetch is built off it.
class RemindersService {
public:
    enum class Access { unknown, granted, denied };
    enum class Scope { today, all };

    struct ListInfo {
        std::string id;
        std::string title;
        Color color = Color::systemBlue();
        friend bool operator==(const ListInfo&, const ListInfo&) = default;
    };

    // The settings it reads, each read when it is needed.
    struct Settings {
        std::function<std::set<std::string>()> hiddenTaskLists;
        std::function<Scope()> taskScope;
        std::function<std::string()> taskAddList;
        std::function<bool()> taskAlerts;
    };

    using TimePoint = std::chrono::system_clock::time_point;

    RemindersService(MainQueue& queue, EventStore& store, Settings settings);
    ~RemindersService();
    RemindersService(const RemindersService&) = delete;
    RemindersService& operator=(const RemindersService&) = delete;

    Published<Access> access{Access::unknown};
    Published<std::vector<TaskItem>> tasks{};
    Published<std::vector<ListInfo>> lists{};
    // Why the last completion or snooze of a task did not save, by task id, so that its row can say
    // so; gone once that task saves.
    Published<std::map<std::string, std::string>> refusals{};
    // Bumped on every due check (every 20 s once started), so relative due times redraw.
    Published<std::uint64_t> willChange{0};

    std::function<void(const TaskItem&)> onDue;

    // The first call starts watching the store and the day and the 20 s check; every call reloads.
    void start();
    bool isStarted() const { return m_started; }
    // One fetch runs at a time; a reload asked for meanwhile runs once when it has published.
    void reload();
    void requestAccess();

    // Without a picked date the typed text is read for a due date and time.
    void add(const std::string& text, std::optional<TimePoint> pickedDue = std::nullopt,
             bool pickedHasTime = false);
    // Both give the store's reason when it would not save (the task then comes back with the
    // reload), so that where the user acted can say why; none when it saved or the task is gone.
    std::optional<std::string> complete(const TaskItem& task);
    std::optional<std::string> snooze(const TaskItem& task, int minutes);
    // complete() after the delay, as the task was when asked, also when whoever asked is gone by
    // then; nothing once the service is gone.
    void completeAfter(const TaskItem& task, Seconds delay);
    void deleteTask(const TaskItem& task);

    static Access accessFor(EventStore::AuthorizationStatus status);
    // The due check (run by the timer).
    void tick();
    bool isLoading() const { return m_loading; }

private:
    void updateAccess();
    std::optional<std::string> save(const EventStore::ReminderEdit& edit);
    static std::string alertKey(const std::string& id, TimePoint due);

    MainQueue& m_queue;
    EventStore& m_store;
    Settings m_settings;
    bool m_started = false;
    bool m_loading = false;
    bool m_reloadPending = false;
    StoreObservers m_observers;
    std::set<std::string> m_announced;
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

} // namespace vanto
