#include "Model/Services/CalendarService.h"

#include <algorithm>
#include <random>

#include "Core/LocalCalendar.h"
#include "Core/MeetingLinks.h"
#include "Ports/UrlOpener.h"

namespace vanto {

namespace {

using std::chrono::system_clock;

// calendarDays as the window it gives: never fewer than two days, and never so many that
// expanding open-ended series or the date arithmetic runs away.
int windowDays(int setting) {
    return std::clamp(setting, 2, 366);
}

std::string randomId() {
    static std::mt19937_64 rng{std::random_device{}()};
    static constexpr char hex[] = "0123456789ABCDEF";
    std::uint64_t a = rng(), b = rng();
    std::string s;
    for (int i = 0; i < 16; ++i)
        s += hex[(a >> (i * 4)) & 15];
    for (int i = 0; i < 16; ++i)
        s += hex[(b >> (i * 4)) & 15];
    s[12] = '4';
    return s.substr(0, 8) + "-" + s.substr(8, 4) + "-" + s.substr(12, 4) + "-" + s.substr(16, 4) + "-" +
           s.substr(20);
}

CalendarEvent eventFrom(const EventStore::Event& e) {
    CalendarEvent out;
    out.id = e.eventIdentifier.value_or(randomId()) + LocalCalendar::secondsText(e.start);
    out.title = e.title && !e.title->empty() ? *e.title : "Untitled";
    out.start = e.start;
    out.end = e.end;
    out.allDay = e.allDay;
    out.color = e.calendar.color.value_or(Color::systemBlue());
    out.calendarName = e.calendar.title;
    out.location = e.location;
    out.joinURL = MeetingLinks::find({e.url, e.location, e.notes});
    return out;
}

} // namespace

void CalendarEvent::join(UrlOpener& opener) const {
    if (!joinURL) return;
    if (auto app = MeetingLinks::appURL(*joinURL); app && opener.hasApplicationFor(*app)) {
        opener.open(*app);
        return;
    }
    opener.open(*joinURL);
}

CalendarService::CalendarService(MainQueue& queue, EventStore& store, Settings settings)
    : m_queue(queue), m_store(store), m_settings(std::move(settings)), m_observers(queue) {}

CalendarService::~CalendarService() = default;

CalendarService::Access CalendarService::accessFor(EventStore::AuthorizationStatus status) {
    return accessFrom<Access>(status);
}

void CalendarService::updateAccess() {
    access = accessFor(m_store.authorizationStatus(EventStore::Entity::event));
}

void CalendarService::start() {
    if (m_observers.started()) {
        reload();
        return;
    }
    updateAccess();
    m_observers.start(
        m_store, m_lifetime, [this] { reload(); }, Seconds(30), Seconds(10), [this] { tick(); });
    reload();
}

void CalendarService::reload() {
    updateAccess();
    if (access() != Access::granted || !m_settings.calendarEnabled()) {
        events.set({});
        return;
    }
    const auto all = m_store.calendars(EventStore::Entity::event);
    std::vector<CalendarInfo> infos;
    for (const auto& c : all)
        infos.push_back({c.id, c.title, c.color.value_or(Color::systemBlue())});
    // By code point, case-sensitive and not localised (UTF-8 bytes sort in code-point order).
    std::stable_sort(infos.begin(), infos.end(),
                     [](const auto& a, const auto& b) { return a.title < b.title; });
    calendars = infos;

    const auto hidden = m_settings.hiddenCalendars();
    std::vector<std::string> visible;
    for (const auto& c : all)
        if (!hidden.count(c.id)) visible.push_back(c.id);
    if (visible.empty()) {
        events.set({});
        return;
    }
    const auto from = LocalCalendar::startOfDay(m_queue.now());
    const auto to = LocalCalendar::addDays(from, windowDays(m_settings.calendarDays())).value_or(from);
    auto found = m_store.events(from, to, visible);
    std::erase_if(found, [](const auto& e) { return e.status == EventStore::EventStatus::cancelled; });
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.allDay != b.allDay) return a.allDay;
        return a.start < b.start;
    });
    std::vector<CalendarEvent> out;
    out.reserve(found.size());
    for (const auto& e : found)
        out.push_back(eventFrom(e));
    events = std::move(out);
}

void CalendarService::requestAccess() {
    std::weak_ptr<int> life = m_lifetime;
    MainQueue* queue = &m_queue;
    m_store.requestFullAccess(EventStore::Entity::event, [this, life, queue](bool granted, std::string) {
        queue->post([this, life, granted] {
            if (!life.lock()) return;
            access = granted ? Access::granted : Access::denied;
            reload();
        });
    });
}

void CalendarService::tick() {
    willChange = willChange() + 1;
    if (!m_settings.meetingHeadsUp()) return;
    const auto now = m_queue.now();
    const auto current = events(); // a heads-up handler may reload
    for (const auto& e : current) {
        if (e.allDay || m_announced.count(e.id)) continue;
        double d = std::chrono::duration<double>(e.start - now).count();
        if (d > -60 && d <= 120) {
            m_announced.insert(e.id);
            if (onSoon) onSoon(e);
        }
    }
}

std::vector<CalendarService::AgendaDay> CalendarService::agenda(system_clock::time_point now) const {
    const auto today = LocalCalendar::startOfDay(now);
    std::vector<AgendaDay> days{{today, {}}};
    for (const auto& e : events()) {
        if (!(e.end > now)) continue;
        auto key = std::max(LocalCalendar::startOfDay(e.start), today);
        auto it = std::find_if(days.begin(), days.end(), [&](const AgendaDay& d) { return d.day == key; });
        if (it == days.end()) {
            days.push_back({key, {}});
            it = days.end() - 1;
        }
        it->events.push_back(e);
    }
    std::stable_sort(days.begin() + 1, days.end(),
                     [](const auto& a, const auto& b) { return a.day < b.day; });
    return days;
}

} // namespace vanto
