/*
 * Carries out reminder edits on to-dos and hands back the new file text, or a message for the user
 * when that cannot be done. An existing to-do is edited in libical's tree, but that tree is not
 * what gets written: a copy from before the edit and the edited to-do are compared by patchTodo,
 * which carries the differences over into the original text. A new to-do has no text to preserve
 * and is printed whole by libical. Both ways share apply, whose steps depend on their order.
 */
#include "Linux/VdirTodoEdit.h"

#include <cstdlib>

#include "Linux/VdirIcalTree.h"
#include "Linux/VdirTextPatch.h"

namespace vanto::vdir {

namespace {

using std::chrono::system_clock;

// Why a file was left as it was; short, as it is shown on the banner where the user acted.
constexpr const char* kNotExactly = "its file can't be changed";

// Finds the to-do that stands for the whole series, passing over overrides of single occurrences.
// The result still belongs to `root`; a to-do without a UID matches an empty one.
icalcomponent* todoMaster(icalcomponent* root, const std::string& uid) {
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VTODO_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VTODO_COMPONENT)) {
        const char* u = icalcomponent_get_uid(c);
        if ((u ? u : "") == uid && !icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) return c;
    }
    return nullptr;
}

icaltimetype utcTime(TimePoint t) {
    zoneLock();
    return icaltime_from_timet_with_zone(system_clock::to_time_t(t), 0, icaltimezone_get_utc_timezone());
}

// Removes every property of that kind before adding `fresh`, which the component then owns; with
// null it only removes. Removing hands the old property back to the caller, hence the free.
// Pointers to properties of that kind are dead afterwards.
void replaceProperty(icalcomponent* c, icalproperty_kind kind, icalproperty* fresh) {
    while (icalproperty* p = icalcomponent_get_first_property(c, kind)) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
    if (fresh) icalcomponent_add_property(c, fresh);
}

// Without an hour the result is a date; with one, missing minutes and seconds become 0, so hour 9
// alone means 09:00:00. No zone is set, which makes a timed result floating until moveDue gives it
// one.
icaltimetype dueTime(const EventStore::DueComponents& d) {
    icaltimetype t = icaltime_null_time();
    t.year = d.year;
    t.month = d.month;
    t.day = d.day;
    if (d.hour) {
        t.hour = *d.hour;
        t.minute = d.minute.value_or(0);
        t.second = d.second.value_or(0);
    } else {
        t.is_date = 1;
    }
    return t;
}

// The new due time written in the form the old one had: a time in UTC stays in UTC and one of a zone
// (TZID) stays in that zone, its parameters kept; a floating time stays floating.
void moveDue(icalproperty* p, icaltimetype old, icaltimetype t) {
    if (t.is_date) {
        // A date has no time zone, so a TZID must not stay behind when a timed due becomes a whole
        // day.
        icalproperty_remove_parameter_by_kind(p, ICAL_TZID_PARAMETER);
        icalproperty_set_parameter(p, icalparameter_new_value(ICAL_VALUE_DATE));
        icalproperty_set_value(p, icalvalue_new_date(t));
        return;
    }
    // VALUE=DATE would contradict the time about to be written; without the parameter, DUE
    // defaults to a date with time.
    if (old.is_date) icalproperty_remove_parameter_by_kind(p, ICAL_VALUE_PARAMETER);
    if (old.zone && !old.is_date) {
        std::lock_guard g(zoneLock());
        // The same instant is expressed in the old zone's clock time. When no instant can be told,
        // the entered clock time is kept and simply takes on that zone.
        if (auto at = toInstant(t))
            t = icaltime_from_timet_with_zone(system_clock::to_time_t(*at), 0,
                                              const_cast<icaltimezone*>(old.zone));
        t.zone = old.zone; // printed with "Z" only when that zone is UTC
    }
    icalproperty_set_value(p, icalvalue_new_datetime(t));
}

// An empty `due` removes the due date and leaves DTSTART alone. That no edit of the due date was
// asked for is decided earlier, in apply.
void setDue(icalcomponent* c, const std::optional<EventStore::DueComponents>& due) {
    if (!due) {
        replaceProperty(c, ICAL_DUE_PROPERTY, nullptr);
        return;
    }
    icaltimetype t = dueTime(*due);
    if (icalproperty* old = icalcomponent_get_first_property(c, ICAL_DUE_PROPERTY)) {
        moveDue(old, timeOf(old, c), t);
    } else {
        icalproperty* p = icalproperty_new_due(t);
        if (t.is_date) icalproperty_set_parameter(p, icalparameter_new_value(ICAL_VALUE_DATE));
        icalcomponent_add_property(c, p);
    }
    // A start that no longer fits the due date (another value type, or later) would make the item
    // invalid for other programs.
    if (icalproperty* start = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY)) {
        icaltimetype s = timeOf(start, c);
        auto sAt = toInstant(s), dAt = toInstant(t);
        // A start equal to the due time stays; one whose instant cannot be told goes. For a
        // repeating to-do this also matters to complete, which counts from DUE once DTSTART is
        // gone.
        if (s.is_date != t.is_date || !sAt || !dAt || *sAt > *dAt)
            replaceProperty(c, ICAL_DTSTART_PROPERTY, nullptr);
    }
}

// Adds an alarm at a fixed moment, not one relative to the start or due time, so later changes of
// those leave it where it is. The title is copied as it stands now, which is why callers set the
// summary before they call apply.
void addAlarm(icalcomponent* c, TimePoint at) {
    icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    auto title = plainText(c, ICAL_SUMMARY_PROPERTY);
    icalcomponent_add_property(alarm, icalproperty_new_description(title ? title->c_str() : "Reminder"));
    icaltriggertype trig = icaltriggertype_from_int(0);
    trig.time = utcTime(at);
    icalproperty* p = icalproperty_new_trigger(trig);
    // A trigger is a duration by default, so a fixed time has to be declared as such.
    icalproperty_set_parameter(p, icalparameter_new_value(ICAL_VALUE_DATETIME));
    icalcomponent_add_property(alarm, p);
    icalcomponent_add_component(c, alarm);
}

void markDone(icalcomponent* c, TimePoint now) {
    replaceProperty(c, ICAL_STATUS_PROPERTY, icalproperty_new_status(ICAL_STATUS_COMPLETED));
    replaceProperty(c, ICAL_COMPLETED_PROPERTY, icalproperty_new_completed(utcTime(now)));
    replaceProperty(c, ICAL_PERCENTCOMPLETE_PROPERTY, icalproperty_new_percentcomplete(100));
}

// Completing one occurrence of a repeating to-do moves it on to its next occurrence; only the last
// one completes the series.
void complete(icalcomponent* c, TimePoint now) {
    icalproperty* rrule = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY);
    icalproperty* startProp = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY);
    icalproperty* dueProp = icalcomponent_get_first_property(c, ICAL_DUE_PROPERTY);
    // The rule is counted from the start when there is one, otherwise from the due date; a to-do
    // with neither, or without a rule, is simply marked done.
    icalproperty* base = startProp ? startProp : dueProp;
    if (!rrule || !base) return markDone(c, now);
    icalrecurrencetype rule = icalproperty_get_rrule(rrule);
    icaltimetype current = timeOf(base, c);
    icalrecur_iterator* it = icalrecur_iterator_new(rule, current);
    icaltimetype next = icaltime_null_time();
    for (int step = 0; it && step < kMaxRepeatSteps; ++step) {
        icaltimetype t = icalrecur_iterator_next(it);
        if (icaltime_is_null_time(t)) break;
        // The iterator starts at the current occurrence and may return it first, so only a
        // strictly later time counts as next. If none turns up within the step limit, the series
        // is treated as finished.
        if (icaltime_compare(t, current) > 0) {
            next = t;
            break;
        }
    }
    if (it) icalrecur_iterator_free(it);
    if (icaltime_is_null_time(next)) return markDone(c, now);
    next.zone = current.zone;
    // The due date moves by the same distance as the start. A weekly to-do that starts on 1 April
    // at 09:00 and is due on 2 April at 17:00 moves on to 8 April, a shift of seven days, and
    // becomes due on 9 April at 17:00.
    icaldurationtype shift = icaltime_subtract(next, current);
    auto move = [&](icalproperty* p, bool isStart) {
        icaltimetype t = timeOf(p, c);
        icaltimetype moved = isStart ? next : icaltime_add(t, shift);
        // Each property keeps its own zone and value type, as start and due need not share them.
        moved.zone = t.zone;
        icalproperty_set_value(p, t.is_date ? icalvalue_new_date(moved) : icalvalue_new_datetime(moved));
    };
    if (startProp) move(startProp, true);
    if (dueProp) move(dueProp, startProp == nullptr);
    // The occurrence just done no longer lies ahead of the new start, so COUNT=3 becomes 2; left
    // alone, the series would grow by one with each completion. Zero means that the rule has no
    // COUNT. The rule is a copy and has to be set back.
    if (rule.count > 0) {
        rule.count -= 1;
        icalproperty_set_rrule(rrule, rule);
    }
}

void stamp(icalcomponent* c, TimePoint now) {
    replaceProperty(c, ICAL_DTSTAMP_PROPERTY, icalproperty_new_dtstamp(utcTime(now)));
    replaceProperty(c, ICAL_LASTMODIFIED_PROPERTY, icalproperty_new_lastmodified(utcTime(now)));
    int sequence = 0;
    // Read before the property is replaced, as replacing frees it. A to-do without a SEQUENCE
    // counts as 0 and gets 1.
    if (icalproperty* s = icalcomponent_get_first_property(c, ICAL_SEQUENCE_PROPERTY))
        sequence = icalproperty_get_sequence(s);
    replaceProperty(c, ICAL_SEQUENCE_PROPERTY, icalproperty_new_sequence(sequence + 1));
}

// The due date comes first, so that completing a repeating to-do moves on from the new date. Old
// alarms go before new ones are added, so an edit can ask for both and end up with just the new
// ones.
void apply(icalcomponent* c, const EventStore::ReminderEdit& edit, TimePoint now) {
    if (edit.due) setDue(c, *edit.due);
    if (edit.removeAllAlarms) {
        while (icalcomponent* a = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT)) {
            icalcomponent_remove_component(c, a);
            icalcomponent_free(a);
        }
    }
    for (TimePoint at : edit.addAlarms)
        addAlarm(c, at);
    if (edit.completed) {
        if (*edit.completed) {
            complete(c, now);
        } else {
            replaceProperty(c, ICAL_COMPLETED_PROPERTY, nullptr);
            replaceProperty(c, ICAL_PERCENTCOMPLETE_PROPERTY, nullptr);
            replaceProperty(c, ICAL_STATUS_PROPERTY, icalproperty_new_status(ICAL_STATUS_NEEDSACTION));
        }
    }
    // Runs even when the edit changes nothing else, so each call raises the sequence and renews
    // the time stamps.
    stamp(c, now);
}

std::string serialise(icalcomponent* root) {
    char* s = icalcomponent_as_ical_string_r(root);
    std::string out = s ? s : "";
    std::free(s);
    return out;
}

} // namespace

EditResult applyEdit(const std::string& text, const std::string& uid, const EventStore::ReminderEdit& edit,
                     TimePoint now) {
    VdirIcalTree tree(text);
    if (!tree.isCalendar()) return {"", "The reminder no longer exists."};
    icalcomponent* c = todoMaster(tree.root(), uid);
    if (!c) return {"", "The reminder no longer exists."};
    // Has to be taken before the first change, the title included, or patchTodo would miss it. The
    // copy belongs to no tree and is freed here, while `c` stays with the tree.
    icalcomponent* before = icalcomponent_new_clone(c);
    if (edit.title) icalcomponent_set_summary(c, edit.title->c_str());
    apply(c, edit, now);
    auto patched = patchTodo(text, uid, before, c);
    icalcomponent_free(before);
    if (!patched) return {"", kNotExactly};
    return {std::move(*patched), ""};
}

EditResult newTodo(const std::string& uid, const EventStore::ReminderEdit& edit, TimePoint now) {
    icalcomponent* root = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(root, icalproperty_new_version("2.0"));
    icalcomponent_add_property(root, icalproperty_new_prodid("-//Tessaryl//Tasks//EN"));
    icalcomponent* c = icalcomponent_new(ICAL_VTODO_COMPONENT);
    icalcomponent_add_property(c, icalproperty_new_uid(uid.c_str()));
    icalcomponent_add_property(c, icalproperty_new_created(utcTime(now)));
    icalcomponent_add_property(c, icalproperty_new_status(ICAL_STATUS_NEEDSACTION));
    // Without a title an empty SUMMARY is written. It is set before apply so that new alarms can
    // take their description from it.
    icalcomponent_add_property(c, icalproperty_new_summary(edit.title.value_or("").c_str()));
    icalcomponent_add_component(root, c);
    EventStore::ReminderEdit rest = edit;
    // Completion is handled after apply instead; a value of false needs nothing more, as the
    // status already says NEEDS-ACTION.
    rest.completed.reset();
    // Ends by stamping the to-do, which leaves the sequence at 1; resetting it therefore has to
    // come after this call.
    apply(c, rest, now);
    // A new item starts at sequence 0.
    replaceProperty(c, ICAL_SEQUENCE_PROPERTY, icalproperty_new_sequence(0));
    if (edit.completed && *edit.completed) markDone(c, now);
    EditResult r{serialise(root), ""};
    // Frees the to-do along with the calendar that holds it, so the text must have been printed by
    // now.
    icalcomponent_free(root);
    return r;
}

// On success the text may hold nothing but the calendar's own lines and time zones, when that uid
// was the only one in it.
EditResult withoutUid(const std::string& text, const std::string& uid) {
    auto rest = withoutComponents(text, uid);
    if (!rest) return {"", kNotExactly};
    return {std::move(*rest), ""};
}

} // namespace vanto::vdir
