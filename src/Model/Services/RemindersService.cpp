/*
 * Publishes the store's incomplete reminders as sorted rows and writes the user's commands back.
 * reload() fetches, builds the rows in the store's callback and posts them to the main queue,
 * where they replace tasks. Adding, completing and snoozing end in save(), which reloads so that
 * the rows again show what the store holds. tick() works on the published rows and remembers in
 * m_announced which due times it has dealt with. Callbacks that come later check m_lifetime before
 * they touch the service.
 */
#include "Model/Services/RemindersService.h"

#include <algorithm>

#include "Core/LocalCalendar.h"
#include "Core/Log.h"
#include "Core/TaskText.h"

namespace vanto {

namespace {

// Lowers only A to Z; the UTF-8 bytes of accented letters stay as they are, so É and é still sort
// apart.
std::string folded(const std::string& s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Missing time parts count as 0, so a task with only a day is due at that day's midnight. An
// invalid date gives none, and the task then sorts as undated.
std::optional<std::chrono::system_clock::time_point> dateOf(const EventStore::DueComponents& d) {
    if (!LocalCalendar::validDate(d.year, d.month, d.day)) return std::nullopt;
    return LocalCalendar::make(
        {d.year, d.month, d.day, d.hour.value_or(0), d.minute.value_or(0), d.second.value_or(0)});
}

// Without a time the hour stays unset, which taskFrom() reads back as hasTime false. Seconds are
// dropped either way: 14:05:42 becomes 14:05.
EventStore::DueComponents componentsOf(std::chrono::system_clock::time_point t, bool withTime) {
    auto f = LocalCalendar::fields(t);
    EventStore::DueComponents c{f.year, f.month, f.day, {}, {}, {}};
    if (withTime) {
        c.hour = f.hour;
        c.minute = f.minute;
    }
    return c;
}

TaskItem taskFrom(const EventStore::Reminder& r) {
    TaskItem t;
    t.id = r.id;
    t.title = r.title && !r.title->empty() ? *r.title : "Untitled";
    if (r.due) {
        t.due = dateOf(*r.due);
        t.hasTime = r.due->hour.has_value();
    }
    t.listName = r.list.title;
    t.color = r.list.color.value_or(Color::systemBlue());
    t.notes = r.notes;
    t.url = r.url;
    return t;
}

// Dated tasks by due date, then undated ones by title ignoring case; ties keep the store's order.
std::vector<TaskItem> build(const std::vector<EventStore::Reminder>& reminders, RemindersService::Scope scope,
                            std::chrono::system_clock::time_point now) {
    const auto tomorrow = LocalCalendar::addDays(LocalCalendar::startOfDay(now), 1);
    std::vector<TaskItem> out;
    for (const auto& r : reminders) {
        TaskItem t = taskFrom(r);
        // Overdue and undated tasks stay in the today scope. With now at 10 May 15:00, a task due
        // 8 May or 10 May 23:59 is kept and one due 11 May 00:00 is left out.
        if (scope == RemindersService::Scope::today && t.due && tomorrow && *t.due >= *tomorrow) continue;
        out.push_back(std::move(t));
    }
    std::stable_sort(out.begin(), out.end(), [](const TaskItem& a, const TaskItem& b) {
        if (a.due && b.due) return *a.due < *b.due;
        // Just one of the two has a date here, and that one goes first.
        if (a.due || b.due) return a.due.has_value();
        return folded(a.title) < folded(b.title);
    });
    return out;
}

} // namespace

RemindersService::RemindersService(MainQueue& queue, EventStore& store, Settings settings)
    : m_queue(queue), m_store(store), m_settings(std::move(settings)), m_observers(queue) {}

RemindersService::~RemindersService() = default;

RemindersService::Access RemindersService::accessFor(EventStore::AuthorizationStatus status) {
    return accessFrom<Access>(status);
}

void RemindersService::updateAccess() {
    access = accessFor(m_store.authorizationStatus(EventStore::Entity::reminder));
}

// The due time is part of the key, so a task moved to another time can alert again.
std::string RemindersService::alertKey(const std::string& id, TimePoint due) {
    return id + LocalCalendar::secondsText(due);
}

void RemindersService::start() {
    if (m_started) {
        reload();
        return;
    }
    m_started = true;
    updateAccess();
    m_observers.start(
        m_store, m_lifetime, [this] { reload(); }, Seconds(20), Seconds(5), [this] { tick(); });
    reload();
}

void RemindersService::reload() {
    // A fetch under way would publish what it read before this change: run once more after it.
    if (m_loading) {
        m_reloadPending = true;
        return;
    }
    updateAccess();
    // Only the tasks are cleared without access; lists keeps its last value.
    if (access() != Access::granted) {
        tasks.set({});
        return;
    }
    const auto all = m_store.calendars(EventStore::Entity::reminder);
    std::vector<ListInfo> infos;
    for (const auto& l : all)
        infos.push_back({l.id, l.title, l.color.value_or(Color::systemBlue())});
    std::stable_sort(infos.begin(), infos.end(),
                     [](const auto& a, const auto& b) { return a.title < b.title; });
    lists = infos;

    const auto hidden = m_settings.hiddenTaskLists();
    std::vector<std::string> visible;
    for (const auto& l : all)
        if (!hidden.count(l.id)) visible.push_back(l.id);
    if (visible.empty()) {
        tasks.set({});
        return;
    }
    // Set before the fetch is asked for, so that a reload() arriving meanwhile is noted as pending
    // and does not start a second one.
    m_loading = true;
    const Scope scope = m_settings.taskScope();
    std::weak_ptr<int> life = m_lifetime;
    MainQueue* queue = &m_queue;
    m_store.fetchIncompleteReminders(
        visible, [this, life, queue, scope](std::optional<std::vector<EventStore::Reminder>> found) {
            // A fetch that brings no result counts as an empty one, so the published rows are
            // cleared.
            auto built = std::make_shared<std::vector<TaskItem>>(
                build(found.value_or(std::vector<EventStore::Reminder>{}), scope, queue->now()));
            queue->post([this, life, built] {
                if (!life.lock()) return;
                // Must be cleared before the reload() below, which would otherwise only mark
                // itself pending again and never fetch.
                m_loading = false;
                tasks = std::move(*built);
                if (m_reloadPending) {
                    m_reloadPending = false;
                    reload();
                }
            });
        });
}

void RemindersService::requestAccess() {
    std::weak_ptr<int> life = m_lifetime;
    MainQueue* queue = &m_queue;
    m_store.requestFullAccess(EventStore::Entity::reminder, [this, life, queue](bool granted, std::string) {
        queue->post([this, life, granted] {
            if (!life.lock()) return;
            // This answer holds until reload() reads the store's status again, which happens at
            // once unless a fetch is under way.
            access = granted ? Access::granted : Access::denied;
            reload();
        });
    });
}

void RemindersService::tick() {
    // Comes before the alert setting is looked at, so relative times redraw with alerts turned off
    // too.
    willChange = willChange() + 1;
    if (!m_settings.taskAlerts()) return;
    const auto now = m_queue.now();
    // A copy, because onDue may run a command that replaces tasks during the loop.
    const auto current = tasks();
    for (const auto& t : current) {
        if (!t.hasTime || !t.due) continue;
        const auto key = alertKey(t.id, *t.due);
        if (m_announced.count(key)) continue;
        double d = std::chrono::duration<double>(now - *t.due).count();
        if (d < 0) continue;
        // Noted before the age is checked, so a due time is handled once whether or not it alerts.
        // Due at 14:00:00, a first check at 14:00:15 gives d = 15 and alerts; a first check at
        // 14:02:00 gives 120 and only notes the key.
        m_announced.insert(key);
        // An alert missed by two minutes or more (the app was not running) is never given late.
        if (d < 120 && onDue) onDue(t);
    }
}

std::optional<std::string> RemindersService::save(const EventStore::ReminderEdit& edit) {
    auto error = m_store.save(edit);
    if (error) Log::error("saving a reminder failed: " + *error);
    // Before the reload, so the rows it brings back already know why.
    if (!edit.id.empty() && (error || refusals().count(edit.id))) {
        // Reached only with an error to record or an old one to remove, so an ordinary save does
        // not publish refusals again. A new reminder has no id yet and leaves no entry.
        auto why = refusals();
        if (error)
            why[edit.id] = *error;
        else
            why.erase(edit.id);
        refusals = std::move(why);
    }
    reload();
    return error;
}

void RemindersService::add(const std::string& text, std::optional<TimePoint> pickedDue, bool pickedHasTime) {
    // The permission may have been granted since the last reload (a task sent by URL can come
    // before the service ever loaded).
    updateAccess();
    const auto now = m_queue.now();
    ParsedTask parsed = pickedDue ? TaskText::parse(text, now, nullptr) : TaskText::parse(text, now);
    // A picked date wins over whatever the text gave, and its own flag decides whether the time
    // counts.
    if (pickedDue) {
        parsed.due = pickedDue;
        parsed.hasTime = pickedHasTime;
    }
    if (parsed.title.empty() || access() != Access::granted) return;

    EventStore::ReminderEdit edit;
    edit.title = parsed.title;
    const std::string wanted = m_settings.taskAddList();
    // The chosen list is used only while the store still has it. Otherwise the store's default
    // list takes its place, and without one the edit goes out with no list set.
    for (const auto& l : m_store.calendars(EventStore::Entity::reminder)) {
        if (!wanted.empty() && l.id == wanted) {
            edit.listId = l.id;
            break;
        }
    }
    if (!edit.listId)
        if (auto fallback = m_store.defaultListForNewReminders()) edit.listId = fallback->id;
    if (parsed.due) {
        edit.due = std::optional<EventStore::DueComponents>(componentsOf(*parsed.due, parsed.hasTime));
        // A task with only a day gets no alarm.
        if (parsed.hasTime) edit.addAlarms.push_back(*parsed.due);
    }
    save(edit);
}

// The commands take a copy: callers pass rows of `tasks`, which the command itself replaces.
std::optional<std::string> RemindersService::complete(const TaskItem& row) {
    const TaskItem task = row;
    if (!m_store.reminder(task.id)) return std::nullopt;
    EventStore::ReminderEdit edit;
    edit.id = task.id;
    edit.completed = true;
    // The row goes before the save, so it disappears at once; if the save fails, the reload brings
    // it back.
    auto remaining = tasks();
    std::erase_if(remaining, [&](const TaskItem& t) { return t.id == task.id; });
    tasks = std::move(remaining);
    return save(edit);
}

void RemindersService::completeAfter(const TaskItem& task, Seconds delay) {
    std::weak_ptr<int> life = m_lifetime;
    m_queue.after(delay, [this, life, task] {
        if (life.lock()) complete(task);
    });
}

std::optional<std::string> RemindersService::snooze(const TaskItem& row, int minutes) {
    const TaskItem task = row;
    if (!m_store.reminder(task.id)) return std::nullopt;
    // Widened before the multiplication, so a large number of minutes can't overflow an int.
    const auto due = m_queue.now() + std::chrono::seconds(static_cast<std::int64_t>(minutes) * 60);
    EventStore::ReminderEdit edit;
    edit.id = task.id;
    edit.due = std::optional<EventStore::DueComponents>(componentsOf(due, true));
    // The old alarms belong to the old due time. Snoozed by 10 minutes at 14:05:30, the task is
    // due at 14:15 with a single alarm at 14:15:30.
    edit.removeAllAlarms = true;
    edit.addAlarms.push_back(due);
    // Forgets the old due time, so the task can alert again if it is ever set back to it.
    m_announced.erase(alertKey(task.id, task.due.value_or(TimePoint{})));
    return save(edit);
}

void RemindersService::deleteTask(const TaskItem& row) {
    const TaskItem task = row;
    if (!m_store.reminder(task.id)) return;
    auto remaining = tasks();
    std::erase_if(remaining, [&](const TaskItem& t) { return t.id == task.id; });
    tasks = std::move(remaining);
    // A removal that failed would leave the row missing while the reminder still exists.
    if (m_store.remove(task.id)) reload();
}

} // namespace vanto
