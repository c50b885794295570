#pragma once

#include <memory>
#include <string>

#include "Ports/EventStore.h"
#include "Ports/MainQueue.h"

namespace vanto {

struct VdirNotifier;

// The event store on iCalendar files in vdir folders: one folder per calendar or reminder list
// below the root (its title in a `displayname` file, its colour in a `color` file), one .ics file
// per item, which calendar sync tools keep in step with a server. Files are parsed with libical
// and what they hold is kept until they change; the folders are watched with inotify and a burst of changes
// gives one notice.
//
// Access: no root folder means the user was never asked (requestFullAccess creates it with one
// list); a root that cannot be read is denied. A file libical could only read with repairs, or
// only in part, is shown but never written back, so another program's data is never damaged.
class VdirEventStore final : public EventStore {
public:
    // $XDG_DATA_HOME/Vanto/Calendars (~/.local/share when unset).
    static std::string defaultRoot();

    VdirEventStore(MainQueue& queue, std::string root = defaultRoot());
    ~VdirEventStore() override;

    bool available() const override { return true; }
    AuthorizationStatus authorizationStatus(Entity entity) override;
    void requestFullAccess(Entity entity, std::function<void(bool, std::string)> done) override;
    std::vector<Calendar> calendars(Entity entity) override;
    std::vector<Event> events(TimePoint from, TimePoint to,
                              const std::vector<std::string>& calendarIds) override;
    void fetchIncompleteReminders(const std::vector<std::string>& listIds,
                                  std::function<void(std::optional<std::vector<Reminder>>)> done) override;
    std::optional<Calendar> defaultListForNewReminders() override;
    std::optional<Reminder> reminder(const std::string& id) override;
    std::optional<std::string> save(const ReminderEdit& edit) override;
    std::optional<std::string> remove(const std::string& id) override;
    Subscription onStoreChanged(std::function<void()> fn) override;

    struct Impl;

private:
    MainQueue& m_queue;
    std::shared_ptr<Impl> m_impl;
    std::shared_ptr<VdirNotifier> m_notifier;
};

} // namespace vanto
