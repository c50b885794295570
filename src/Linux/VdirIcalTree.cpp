#include "Linux/VdirIcalTree.h"

#include "Core/LocalCalendar.h"

namespace vanto::vdir {

namespace {

std::optional<std::string> text(icalcomponent* comp, icalproperty_kind kind) {
    icalproperty* p = icalcomponent_get_first_property(comp, kind);
    if (!p) return std::nullopt;
    const char* v = icalproperty_get_value_as_string(p);
    if (!v || !*v) return std::nullopt;
    return std::string(v);
}

icalcomponent* topOf(icalcomponent* comp) {
    icalcomponent* c = comp;
    while (icalcomponent* parent = icalcomponent_get_parent(c))
        c = parent;
    return c;
}

} // namespace

VdirIcalTree::VdirIcalTree(const std::string& text) {
    zoneLock();
    m_root = icalparser_parse_string(text.c_str());
}

VdirIcalTree::~VdirIcalTree() {
    if (m_root) icalcomponent_free(m_root);
}

std::optional<std::string> plainText(icalcomponent* comp, icalproperty_kind kind) {
    icalproperty* p = icalcomponent_get_first_property(comp, kind);
    if (!p) return std::nullopt;
    icalvalue* v = icalproperty_get_value(p);
    if (!v) return std::nullopt;
    const char* s = nullptr;
    switch (icalvalue_isa(v)) {
    case ICAL_TEXT_VALUE:
        s = icalvalue_get_text(v);
        break;
    case ICAL_URI_VALUE:
        s = icalvalue_get_uri(v);
        break;
    default:
        return text(comp, kind);
    }
    if (!s || !*s) return std::nullopt;
    return std::string(s);
}

// libical loads a built-in zone on its first use and then replaces the zone's names, which its own
// lookup by name (ours, and the one inside its date-time reading) reads without a lock. Files are
// parsed on several threads: every lookup and the load of what it found happen under this lock, so no
// thread reads a name that another is replacing. The table of zones itself is filled on the first
// use of any zone (UTC times while parsing included) and read unlocked as soon as it exists: it is
// filled here once, before the first parse, as the lock is first taken.
std::recursive_mutex& zoneLock() {
    static std::recursive_mutex lock;
    static const bool filled = icaltimezone_get_builtin_timezones() != nullptr;
    (void)filled;
    return lock;
}

icaltimezone* zoneNamed(icalcomponent* root, const char* tzid) {
    if (!tzid) return nullptr;
    std::lock_guard g(zoneLock());
    if (root)
        if (icaltimezone* z = icalcomponent_get_timezone(root, tzid)) return z;
    icaltimezone* z = icaltimezone_get_builtin_timezone(tzid);
    if (!z) z = icaltimezone_get_builtin_timezone_from_tzid(tzid);
    if (z) icaltimezone_get_component(z);
    return z;
}

icaltimetype timeOf(icalproperty* p, icalcomponent* comp) {
    std::lock_guard g(zoneLock());
    icaltimetype t = icalproperty_get_datetime_with_component(p, comp);
    if (!t.is_date && !t.zone) {
        if (icalparameter* tz = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER))
            t.zone = zoneNamed(topOf(comp), icalparameter_get_tzid(tz));
    }
    if (t.zone) icaltimezone_get_component(const_cast<icaltimezone*>(t.zone));
    return t;
}

std::optional<TimePoint> toInstant(const icaltimetype& t) {
    if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t)) return std::nullopt;
    if (t.is_date) return LocalCalendar::make({t.year, t.month, t.day});
    // Years a time point cannot hold are refused here, never wrapped into another century.
    if (t.year < 1 || t.year > 9999) return std::nullopt;
    if (t.zone) return LocalCalendar::fromTimeT(icaltime_as_timet_with_zone(t, t.zone));
    return LocalCalendar::make({t.year, t.month, t.day, t.hour, t.minute, t.second});
}

} // namespace vanto::vdir
