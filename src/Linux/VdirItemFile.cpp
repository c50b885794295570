#include "Linux/VdirItemFile.h"

#include <libical/ical.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <set>

#include "Core/LocalCalendar.h"
#include "Linux/VdirIcalTree.h"

namespace vanto::vdir {

namespace {

using std::chrono::seconds;
using std::chrono::system_clock;

// The instant as a time of the same kind as `like`: a date, a time in its zone, or floating.
icaltimetype fromInstant(TimePoint when, const icaltimetype& like) {
    if (like.zone && !like.is_date)
        return icaltime_from_timet_with_zone(system_clock::to_time_t(when), 0, like.zone);
    auto f = LocalCalendar::fields(when);
    icaltimetype t = icaltime_null_time();
    t.year = f.year;
    t.month = f.month;
    t.day = f.day;
    if (like.is_date) {
        t.is_date = 1;
    } else {
        t.hour = f.hour;
        t.minute = f.minute;
        t.second = f.second;
    }
    return t;
}

EventStore::EventStatus statusOf(icalcomponent* comp) {
    switch (icalcomponent_get_status(comp)) {
    case ICAL_STATUS_CONFIRMED:
        return EventStore::EventStatus::confirmed;
    case ICAL_STATUS_TENTATIVE:
        return EventStore::EventStatus::tentative;
    case ICAL_STATUS_CANCELLED:
        return EventStore::EventStatus::cancelled;
    default:
        return EventStore::EventStatus::none;
    }
}

// No event lasts longer than this; a longer span (two dates centuries apart) is cut here, so that
// adding it to an occurrence can never overflow.
constexpr std::chrono::hours kLongestEvent{24 * 366 * 100};

system_clock::duration lengthBetween(TimePoint start, TimePoint end) {
    if (end <= start) return system_clock::duration::zero();
    // In whole seconds first: the difference of two far-apart instants overflows in the clock's units.
    const auto span = std::chrono::floor<seconds>(end) - std::chrono::floor<seconds>(start);
    if (span >= kLongestEvent) return kLongestEvent;
    return end - start;
}

using WallClock = std::array<int, 6>;
WallClock wallClock(const icaltimetype& t) {
    return {t.year, t.month, t.day, t.hour, t.minute, t.second};
}

bool hasRepairs(icalcomponent* comp) {
    if (icalcomponent_get_first_property(comp, ICAL_XLICERROR_PROPERTY)) return true;
    for (icalcomponent* c = icalcomponent_get_first_component(comp, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(comp, ICAL_ANY_COMPONENT))
        if (hasRepairs(c)) return true;
    return false;
}

// An event as read from its component: enough to tell each of its occurrences.
struct EventReading {
    std::string uid;
    icalcomponent* comp = nullptr;
    icaltimetype dtstart{};
    TimePoint start;
    bool allDay = false;
    int days = 0;                    // length of an all-day event in calendar days
    system_clock::duration length{}; // length of a timed event
    bool recurring = false;
    std::vector<TimePoint> extraDates; // RDATE
    std::set<TimePoint> excluded;      // EXDATE and overridden occurrences
    Occurrence fields;

    std::optional<TimePoint> endOf(TimePoint occurrenceStart) const {
        if (!allDay) return occurrenceStart + length;
        return LocalCalendar::addDays(occurrenceStart, days);
    }
};

bool unset(const short* parts) {
    return parts[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

// A daily or weekly series with a count and nothing else ends on a day known without walking it;
// walking a long one that ended long ago is what makes a first read slow.
bool endsBefore(const icalrecurrencetype& rule, const EventReading& e, TimePoint limit) {
    if (rule.count <= 0 || (rule.freq != ICAL_DAILY_RECURRENCE && rule.freq != ICAL_WEEKLY_RECURRENCE))
        return false;
    if (!unset(rule.by_second) || !unset(rule.by_minute) || !unset(rule.by_hour) || !unset(rule.by_day) ||
        !unset(rule.by_month_day) || !unset(rule.by_year_day) || !unset(rule.by_week_no) ||
        !unset(rule.by_month) || !unset(rule.by_set_pos))
        return false;
    const long step = (rule.freq == ICAL_WEEKLY_RECURRENCE ? 7L : 1L) * std::max<short>(rule.interval, 1);
    const long days = step * (rule.count - 1);
    if (days > 400000) return false;
    auto last = LocalCalendar::addDays(e.start, static_cast<int>(days));
    // Two days to spare for a zone whose wall clock differs from the local one.
    return last && *last + std::chrono::hours(48) < limit;
}

// The event's length from DTEND or DURATION; false when its end cannot be read.
bool readLength(icalcomponent* c, EventReading& e) {
    if (icalproperty* endProp = icalcomponent_get_first_property(c, ICAL_DTEND_PROPERTY)) {
        icaltimetype end = timeOf(endProp, c);
        auto endAt = toInstant(end);
        if (!endAt) return false;
        if (e.allDay) {
            auto a = LocalCalendar::fields(e.start), b = LocalCalendar::fields(*endAt);
            std::tm ta{0, 0, 12, a.day, a.month - 1, a.year - 1900},
                tb{0, 0, 12, b.day, b.month - 1, b.year - 1900};
            e.days = static_cast<int>((timegm(&tb) - timegm(&ta)) / 86400);
            if (e.days < 1) e.days = 1;
        } else {
            e.length = lengthBetween(e.start, *endAt);
        }
    } else if (icalproperty* durProp = icalcomponent_get_first_property(c, ICAL_DURATION_PROPERTY)) {
        int secs = icaldurationtype_as_int(icalproperty_get_duration(durProp));
        if (e.allDay)
            e.days = std::max(1, secs / 86400);
        else
            e.length = seconds(std::max(0, secs));
    } else {
        e.days = 1;
    }
    return true;
}

void readRepeats(icalcomponent* root, icalcomponent* c, EventReading& e) {
    e.recurring = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY) ||
                  icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY);
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_EXDATE_PROPERTY))
        if (auto at = toInstant(timeOf(p, c))) e.excluded.insert(*at);
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_RDATE_PROPERTY)) {
        icaldatetimeperiodtype rd = icalproperty_get_rdate(p);
        icaltimetype t = icaltime_is_null_time(rd.time) ? rd.period.start : rd.time;
        if (!t.is_date && !t.zone) {
            if (icalparameter* tz = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER))
                t.zone = zoneNamed(root, icalparameter_get_tzid(tz));
            else
                t.zone = e.dtstart.zone;
        }
        if (auto at = toInstant(t)) e.extraDates.push_back(*at);
    }
}

// An event without a start (or an end) that can be read is left out on its own: the file's other
// events and to-dos are still shown. Overrides of an occurrence are noted in `overrides`.
std::optional<EventReading> readEvent(icalcomponent* root, icalcomponent* c,
                                      std::vector<std::pair<std::string, TimePoint>>& overrides) {
    EventReading e;
    const char* uid = icalcomponent_get_uid(c);
    e.uid = uid ? uid : "";
    e.comp = c;
    icalproperty* dtstartProp = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY);
    if (!dtstartProp) return std::nullopt;
    e.dtstart = timeOf(dtstartProp, c);
    auto start = toInstant(e.dtstart);
    if (!start) return std::nullopt;
    e.start = *start;
    e.allDay = e.dtstart.is_date;
    if (!readLength(c, e)) return std::nullopt;
    e.fields.title = plainText(c, ICAL_SUMMARY_PROPERTY);
    e.fields.location = plainText(c, ICAL_LOCATION_PROPERTY);
    e.fields.url = plainText(c, ICAL_URL_PROPERTY);
    e.fields.notes = plainText(c, ICAL_DESCRIPTION_PROPERTY);
    e.fields.status = statusOf(c);
    e.fields.allDay = e.allDay;
    e.fields.uid = e.uid;
    if (icalproperty* rid = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) {
        if (auto at = toInstant(timeOf(rid, c))) overrides.emplace_back(e.uid, *at);
    } else {
        readRepeats(root, c, e);
    }
    return e;
}

// Every occurrence of a repeating event that starts before `to`, near enough to [from, to) to overlap.
std::set<TimePoint> startsOf(const EventReading& e, TimePoint from, TimePoint to) {
    std::set<TimePoint> starts{e.start};
    const auto longest = e.allDay ? system_clock::duration(std::chrono::hours(24 * (e.days + 1))) : e.length;
    for (icalproperty* p = icalcomponent_get_first_property(e.comp, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(e.comp, ICAL_RRULE_PROPERTY)) {
        icalrecurrencetype rule = icalproperty_get_rrule(p);
        if (endsBefore(rule, e, from - longest)) continue;
        icalrecur_iterator* it = icalrecur_iterator_new(rule, e.dtstart);
        if (!it) continue;
        // Jump close to the window where the rule allows it, so a long-running series does not
        // walk every occurrence since it began.
        const TimePoint jump = from - longest - std::chrono::hours(48);
        if (rule.count == 0 && jump > e.start) icalrecur_iterator_set_start(it, fromInstant(jump, e.dtstart));
        // Occurrences are compared as wall-clock fields of the series' own zone, with two days
        // to spare on each side; only those near the window are turned into instants.
        const WallClock first = wallClock(fromInstant(jump, e.dtstart));
        const WallClock last = wallClock(fromInstant(to + std::chrono::hours(48), e.dtstart));
        for (int step = 0; step < kMaxRepeatSteps; ++step) {
            icaltimetype next = icalrecur_iterator_next(it);
            if (icaltime_is_null_time(next)) break;
            const WallClock here = wallClock(next);
            if (here > last) break;
            if (here < first) continue;
            if (!next.is_date) next.zone = e.dtstart.zone;
            auto at = toInstant(next);
            if (!at) break;
            if (*at >= to) break;
            starts.insert(*at);
        }
        icalrecur_iterator_free(it);
    }
    for (TimePoint t : e.extraDates)
        starts.insert(t);
    return starts;
}

std::optional<EventStore::DueComponents> dueOf(icalcomponent* c) {
    icalproperty* p = icalcomponent_get_first_property(c, ICAL_DUE_PROPERTY);
    if (!p) return std::nullopt;
    icaltimetype t = timeOf(p, c);
    if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t)) return std::nullopt;
    if (t.is_date) return EventStore::DueComponents{t.year, t.month, t.day, {}, {}, {}};
    if (t.zone) {
        auto at = toInstant(t);
        if (!at) return std::nullopt;
        auto f = LocalCalendar::fields(*at);
        return EventStore::DueComponents{f.year, f.month, f.day, f.hour, f.minute, f.second};
    }
    return EventStore::DueComponents{t.year, t.month, t.day, t.hour, t.minute, t.second};
}

EventStore::Reminder reminderOf(icalcomponent* c) {
    EventStore::Reminder r;
    r.title = plainText(c, ICAL_SUMMARY_PROPERTY);
    r.due = dueOf(c);
    r.notes = plainText(c, ICAL_DESCRIPTION_PROPERTY);
    r.url = plainText(c, ICAL_URL_PROPERTY);
    icalproperty_status st = icalcomponent_get_status(c);
    r.completed = icalcomponent_get_first_property(c, ICAL_COMPLETED_PROPERTY) ||
                  st == ICAL_STATUS_COMPLETED || st == ICAL_STATUS_CANCELLED;
    for (icalcomponent* a = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(c, ICAL_VALARM_COMPONENT)) {
        icalproperty* trig = icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY);
        if (!trig) continue;
        icaltriggertype tt = icalproperty_get_trigger(trig);
        if (icaltime_is_null_time(tt.time)) continue;
        if (auto at = toInstant(tt.time)) r.alarms.push_back(*at);
    }
    return r;
}

} // namespace

// The events of a file in file order, read from its tree, which they point into.
struct VdirItemFile::Series {
    explicit Series(const std::string& text) : tree(text) {}
    VdirIcalTree tree;
    std::vector<EventReading> events;
    bool repeats = false;

    void read() {
        std::vector<std::pair<std::string, TimePoint>> overrides;
        for (icalcomponent* c = icalcomponent_get_first_component(tree.root(), ICAL_VEVENT_COMPONENT); c;
             c = icalcomponent_get_next_component(tree.root(), ICAL_VEVENT_COMPONENT))
            if (auto e = readEvent(tree.root(), c, overrides)) {
                repeats = repeats || e->recurring;
                events.push_back(std::move(*e));
            }
        // An occurrence that has its own component is shown there, never also at its original time.
        for (const auto& [uid, at] : overrides)
            for (auto& e : events)
                if (e.uid == uid && !icalcomponent_get_first_property(e.comp, ICAL_RECURRENCEID_PROPERTY))
                    e.excluded.insert(at);
    }
};

std::shared_ptr<VdirItemFile> VdirItemFile::parse(const std::string& source) {
    Series series(source);
    if (!series.tree.isCalendar()) return nullptr;
    icalcomponent* root = series.tree.root();
    auto file = std::make_shared<VdirItemFile>(Made{});
    // libical reads a text only up to a NUL byte, while an edit rewrites the whole text: the two
    // would not agree on what the file holds, so such a file is never written back.
    file->m_clean = !hasRepairs(root) && source.find('\0') == std::string::npos;
    auto noteUid = [&](const char* u) { return file->noteUid(u ? u : ""); };
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VTODO_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VTODO_COMPONENT)) {
        file->m_hasTodos = true;
        const std::uint32_t uid = noteUid(icalcomponent_get_uid(c));
        if (!icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY))
            file->rare().todos.push_back({uid, reminderOf(c)});
    }
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT))
        noteUid(icalcomponent_get_uid(c));
    series.read();
    file->m_hasEvents = !series.events.empty();
    if (!file->m_hasEvents && !file->m_hasTodos) return nullptr;
    if (series.repeats)
        file->rare().repeating = source;
    else
        file->keepSingles(series);
    file->m_singles.shrink_to_fit();
    file->m_strings.shrink_to_fit();
    file->m_uids.shrink_to_fit();
    if (file->m_rare) file->m_rare->todos.shrink_to_fit();
    return file;
}

void VdirItemFile::keepSingles(const Series& series) {
    for (const auto& e : series.events) {
        Single s;
        s.start = e.start;
        if (auto end = e.endOf(e.start)) {
            s.end = *end;
            s.hasEnd = true;
        }
        s.uid = noteUid(e.uid);
        s.allDay = e.allDay;
        s.status = e.fields.status;
        s.title = keep(e.fields.title);
        s.location = keep(e.fields.location);
        s.url = keep(e.fields.url);
        s.notes = keep(e.fields.notes);
        m_singles.push_back(s);
    }
}

VdirItemFile::Rare& VdirItemFile::rare() {
    if (!m_rare) m_rare = std::make_unique<Rare>();
    return *m_rare;
}

std::uint32_t VdirItemFile::noteUid(std::string_view uid) {
    for (std::size_t i = 0; i < m_uids.size(); ++i)
        if (view(m_uids[i]) == uid) return static_cast<std::uint32_t>(i);
    m_uids.push_back(keep(std::string(uid)));
    return static_cast<std::uint32_t>(m_uids.size() - 1);
}

std::vector<std::string> VdirItemFile::uids() const {
    std::vector<std::string> out;
    for (Span s : m_uids)
        out.emplace_back(view(s));
    return out;
}

VdirItemFile::Span VdirItemFile::keep(const std::optional<std::string>& s) {
    if (!s) return {};
    Span span{static_cast<std::uint32_t>(m_strings.size()), static_cast<std::uint32_t>(s->size())};
    m_strings += *s;
    return span;
}

std::optional<std::string> VdirItemFile::textOf(Span s) const {
    if (s.size == Span::kAbsent) return std::nullopt;
    return m_strings.substr(s.at, s.size);
}

namespace {

bool overlaps(TimePoint start, TimePoint end, TimePoint from, TimePoint to) {
    return end > start ? (start < to && end > from) : (start >= from && start < to);
}

} // namespace

const std::vector<Occurrence>& VdirItemFile::occurrences(TimePoint from, TimePoint to) const {
    if (remembers(from, to)) return m_windowResult;
    m_window = {from, to};
    m_windowResult.clear();
    if (m_rare && !m_rare->repeating.empty()) {
        Series series(m_rare->repeating);
        series.read();
        expand(series, from, to);
    }
    for (const Single& s : m_singles) {
        if (!s.hasEnd || !overlaps(s.start, s.end, from, to)) continue;
        Occurrence o;
        o.title = textOf(s.title);
        o.start = s.start;
        o.end = s.end;
        o.allDay = s.allDay;
        o.status = s.status;
        o.location = textOf(s.location);
        o.url = textOf(s.url);
        o.notes = textOf(s.notes);
        o.uid = view(m_uids[s.uid]);
        m_windowResult.push_back(std::move(o));
    }
    return m_windowResult;
}

void VdirItemFile::expand(const Series& series, TimePoint from, TimePoint to) const {
    auto emit = [&](const EventReading& e, TimePoint start) {
        auto end = e.endOf(start);
        if (!end || !overlaps(start, *end, from, to)) return;
        Occurrence o = e.fields;
        o.start = start;
        o.end = *end;
        m_windowResult.push_back(std::move(o));
    };
    for (const EventReading& e : series.events) {
        if (!e.recurring) {
            emit(e, e.start);
            continue;
        }
        for (TimePoint t : startsOf(e, from, to))
            if (!e.excluded.count(t)) emit(e, t);
    }
}

std::vector<std::pair<std::string, EventStore::Reminder>> VdirItemFile::incompleteTodos() const {
    std::vector<std::pair<std::string, EventStore::Reminder>> out;
    if (!m_rare) return out;
    for (const Todo& t : m_rare->todos)
        if (!t.reminder.completed) out.emplace_back(view(m_uids[t.uid]), t.reminder);
    return out;
}

std::optional<EventStore::Reminder> VdirItemFile::todo(const std::string& uid) const {
    if (!m_rare) return std::nullopt;
    for (const Todo& t : m_rare->todos)
        if (view(m_uids[t.uid]) == uid) return t.reminder;
    return std::nullopt;
}

} // namespace vanto::vdir
