/*
 * Finds date and time phrases by trying hand-written matchers at the start of each word or number,
 * with no regular expressions. find() first offers the position to fromNow(), then to
 * parsePhrase(), which joins parseDay() and parseTime() in either order. A matcher takes a byte
 * offset and, on success, hands back the offset just past what it read; a failure leaves the
 * caller free to try another reading at the same place. Days and clock times travel as local
 * calendar fields and become a time point only at the end, while fromNow() does its arithmetic on
 * the time point itself.
 */
#include "Core/DateDetector.h"

#include <array>
#include <string>
#include <utility>

#include "Core/LocalCalendar.h"

namespace vanto::DateDetector {

namespace {

using LocalCalendar::Fields;

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Bytes of non-ASCII letters count as word characters, so no phrase starts or ends inside a word.
bool isWordChar(char c) { return isAlpha(c) || isDigit(c) || static_cast<unsigned char>(c) >= 0x80; }

char lowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

struct Word {
    std::string text; // lower-cased
    // Offset in the whole text, not the length of the word, so it can be passed straight to the
    // next matcher.
    std::size_t end = 0;
};

// The whole word of letters at pos (it must not continue into another word character).
std::optional<Word> wordAt(std::string_view s, std::size_t pos) {
    std::size_t end = pos;
    while (end < s.size() && isAlpha(s[end])) ++end;
    // A digit or non-ASCII byte right after the letters refuses the word, so "mon3" is not "mon".
    // Punctuation does end a word: "friday's" gives "friday".
    if (end == pos || (end < s.size() && isWordChar(s[end]))) return std::nullopt;
    Word w;
    w.end = end;
    for (std::size_t i = pos; i < end; ++i) w.text += lowerChar(s[i]);
    return w;
}

struct Number {
    int value = 0;
    // Leading zeros count: "05" has value 5 and 2 digits. Callers compare this to insist on
    // exactly two or four digits.
    int digits = 0;
    std::size_t end = 0;
};

// The whole run of digits at pos, if it has 1 to maxDigits digits.
std::optional<Number> numberAt(std::string_view s, std::size_t pos, int maxDigits) {
    Number n;
    std::size_t end = pos;
    while (end < s.size() && isDigit(s[end])) {
        // The limit is checked before the value grows, so with the limits used here (at most 4)
        // the int cannot overflow. A longer run is refused whole, never cut.
        if (++n.digits > maxDigits) return std::nullopt;
        n.value = n.value * 10 + (s[end] - '0');
        ++end;
    }
    if (n.digits == 0) return std::nullopt;
    n.end = end;
    return n;
}

std::size_t skipSpaces(std::string_view s, std::size_t pos) {
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
    return pos;
}

// Gives 0 for Sunday to 6 for Saturday, or -1. parseDay() subtracts Fields::weekday from the
// result, so both must use the same numbering. shortName is written only when a weekday is found.
int weekdayOf(const std::string& w, bool& shortName) {
    static constexpr std::array<std::string_view, 7> full = {"sunday",   "monday", "tuesday", "wednesday",
                                                             "thursday", "friday", "saturday"};
    static constexpr std::array<std::string_view, 7> brief = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
    for (int i = 0; i < 7; ++i) {
        if (w == full[i]) {
            shortName = false;
            return i;
        }
        if (w == brief[i] || (i == 2 && w == "tues") || (i == 4 && (w == "thur" || w == "thurs"))) {
            shortName = true;
            return i;
        }
    }
    return -1;
}

// Gives 1 to 12, or 0 for no month, so callers can test the result as a condition.
int monthOf(const std::string& w) {
    static constexpr std::array<std::string_view, 12> full = {"january", "february", "march",     "april",
                                                              "may",     "june",     "july",      "august",
                                                              "september", "october", "november", "december"};
    static constexpr std::array<std::string_view, 12> brief = {"jan", "feb", "mar", "apr", "may", "jun",
                                                               "jul", "aug", "sep", "oct", "nov", "dec"};
    for (int i = 0; i < 12; ++i)
        if (w == full[i] || w == brief[i] || (i == 8 && w == "sept")) return i + 1;
    return 0;
}

int periodHour(const std::string& w) {
    if (w == "morning") return 9;
    if (w == "afternoon") return 15;
    if (w == "evening") return 19;
    if (w == "night") return 21;
    return -1;
}

struct Day {
    Fields date; // year, month, day (rolled over by make())
    bool weak = false; // a short weekday name, which is a date only with a time
    std::size_t end = 0;
};

struct Time {
    int hour = 0;
    int minute = 0;
    bool today = false; // "tonight", "this evening": the day is part of the phrase
    std::size_t end = 0;
};

// Shifts the day field instead of adding 24-hour steps, so the result stays at 12:00 local time
// across a clock change. A day phrase without a time therefore means noon. The day may leave its
// month, as in 30 + 3 = 33, until the normalising step below; if make() gives nothing, the fields
// are returned as they are.
Fields dayFrom(const Fields& now, int offset) {
    Fields f = now;
    f.day += offset;
    f.hour = 12;
    f.minute = f.second = 0;
    // Normalise the rolled-over date so later steps see a real one.
    if (auto t = LocalCalendar::make(f)) f = LocalCalendar::fields(*t);
    return f;
}

// "5th", "22nd": the ordinal suffix after a day number.
std::size_t skipOrdinal(std::string_view s, std::size_t pos) {
    if (pos + 2 <= s.size()) {
        std::string suf{lowerChar(s[pos]), lowerChar(s[pos + 1])};
        if ((suf == "st" || suf == "nd" || suf == "rd" || suf == "th") &&
            (pos + 2 == s.size() || !isWordChar(s[pos + 2])))
            return pos + 2;
    }
    return pos;
}

// Checks a month and day and picks the year if none was written. With today at 10 March 2026,
// "March 5" becomes 2027 and "March 10" stays in 2026. A written year is kept even when the date
// has passed.
std::optional<Day> monthDay(const Fields& now, int month, int day, std::optional<int> year, std::size_t end) {
    int y = year.value_or(now.year);
    if (!LocalCalendar::validDate(y, month, day)) return std::nullopt;
    if (!year && (month < now.month || (month == now.month && day < now.day))) {
        ++y;
        // The next year needs its own check: in March 2028, "February 29" moves to 2029, which has
        // no such day, and is refused.
        if (!LocalCalendar::validDate(y, month, day)) return std::nullopt;
    }
    Fields f = now;
    f.year = y;
    f.month = month;
    f.day = day;
    f.hour = 12;
    f.minute = f.second = 0;
    return Day{f, false, end};
}

// Moves pos only when a year was really read. In "March 5, 17:00" the "17" has two digits, so pos
// stays before the comma and parsePhrase() can still take the comma as the link to the time.
std::optional<int> yearAfter(std::string_view s, std::size_t& pos) {
    std::size_t q = pos;
    if (q < s.size() && s[q] == ',') ++q;
    q = skipSpaces(s, q);
    auto n = numberAt(s, q, 4);
    if (!n || n->digits != 4 || (n->end < s.size() && isWordChar(s[n->end]))) return std::nullopt;
    pos = n->end;
    return n->value;
}

// Reads one day phrase at p. Letters at p settle the matter in the first branch; only text
// starting with a digit reaches the numeric forms below it.
std::optional<Day> parseDay(std::string_view s, std::size_t p, const Fields& now) {
    if (auto w = wordAt(s, p)) {
        if (w->text == "today") return Day{dayFrom(now, 0), false, w->end};
        if (w->text == "tomorrow") return Day{dayFrom(now, 1), false, w->end};
        if (w->text == "yesterday") return Day{dayFrom(now, -1), false, w->end};
        bool shortName = false;
        if (w->text == "this" || w->text == "next") {
            auto d = wordAt(s, skipSpaces(s, w->end));
            if (!d || d->end == w->end) return std::nullopt;
            int wd = weekdayOf(d->text, shortName);
            if (wd < 0) return std::nullopt;
            // Adding 7 keeps the dividend positive. From a Friday (5), "monday" (1) gives (1 - 5 +
            // 7) % 7 = 3 days; today's own weekday gives 0.
            int delta = (wd - now.weekday + 7) % 7;
            // "next" differs from "this" only here: it turns 0 days into 7. On a Friday, "next
            // monday" is still 3 days away.
            if (w->text == "next" && delta == 0) delta = 7;
            // weak stays false even for a short name, because "this" or "next" already shows that
            // "sun" is meant as a day.
            return Day{dayFrom(now, delta), false, d->end};
        }
        // The short-name flag becomes Day::weak, which makes parsePhrase() drop a lone "sun" or
        // "wed" but accept "sun 5pm".
        if (int wd = weekdayOf(w->text, shortName); wd >= 0)
            return Day{dayFrom(now, (wd - now.weekday + 7) % 7), shortName, w->end};
        if (w->text == "in") {
            std::size_t q = skipSpaces(s, w->end);
            int count = 0;
            std::size_t afterCount = q;
            if (auto n = numberAt(s, q, 3)) {
                count = n->value;
                afterCount = n->end;
            } else if (auto a = wordAt(s, q); a && (a->text == "a" || a->text == "one")) {
                count = 1;
                afterCount = a->end;
            }
            // Neither a number nor "a" or "one" was read, since both would have moved afterCount
            // past q.
            if (afterCount == q) return std::nullopt;
            auto unit = wordAt(s, skipSpaces(s, afterCount));
            // A space is required between count and unit, so "in 3days" is refused.
            if (!unit || skipSpaces(s, afterCount) == afterCount) return std::nullopt;
            if (unit->text == "day" || unit->text == "days") return Day{dayFrom(now, count), false, unit->end};
            if (unit->text == "week" || unit->text == "weeks") return Day{dayFrom(now, 7 * count), false, unit->end};
            return std::nullopt;
        }
        if (int month = monthOf(w->text)) {
            std::size_t q = skipSpaces(s, w->end);
            if (q == w->end) return std::nullopt;
            auto n = numberAt(s, q, 2);
            if (!n) return std::nullopt;
            std::size_t end = skipOrdinal(s, n->end);
            // Refuses "March 5pm" as a day, because the "p" touches the number. find() then goes
            // on and reads "5pm" by itself.
            if (end < s.size() && isWordChar(s[end])) return std::nullopt;
            auto year = yearAfter(s, end);
            return monthDay(now, month, n->value, year, end);
        }
        return std::nullopt;
    }
    auto n = numberAt(s, p, 4);
    if (!n) return std::nullopt;
    // Four digits followed by a hyphen can only be year-month-day here. Month and day need two
    // digits each, and the written year keeps monthDay() from moving the date forward.
    if (n->digits == 4 && n->end < s.size() && s[n->end] == '-') {
        auto m = numberAt(s, n->end + 1, 2);
        if (!m || m->digits != 2 || m->end >= s.size() || s[m->end] != '-') return std::nullopt;
        auto d = numberAt(s, m->end + 1, 2);
        if (!d || d->digits != 2 || (d->end < s.size() && isWordChar(s[d->end]))) return std::nullopt;
        return monthDay(now, m->value, d->value, n->value, d->end);
    }
    // Up to four digits were read for the year form above; a day of the month has at most two.
    if (n->digits > 2) return std::nullopt;
    std::size_t q = skipOrdinal(s, n->end);
    if (q < s.size() && isWordChar(s[q])) return std::nullopt;
    std::size_t r = skipSpaces(s, q);
    if (r == q) return std::nullopt;
    auto w = wordAt(s, r);
    // "of" is optional, so "5 March" and "5th of March" both arrive at the month lookup with w
    // holding the month word.
    if (w && w->text == "of") {
        r = skipSpaces(s, w->end);
        w = wordAt(s, r);
    }
    if (!w) return std::nullopt;
    int month = monthOf(w->text);
    if (!month) return std::nullopt;
    std::size_t end = w->end;
    auto year = yearAfter(s, end);
    return monthDay(now, month, n->value, year, end);
}

// "am", "pm", "a.m.", "p.m." at pos: 0 for am, 12 for pm, -1 for none; end receives the end.
int meridiemAt(std::string_view s, std::size_t pos, std::size_t& end) {
    // Reading past the end yields '\0', which is no word character, so the end of the text closes
    // "pm" just as a space does.
    auto at = [&](std::size_t i) { return i < s.size() ? lowerChar(s[i]) : '\0'; };
    char c = at(pos);
    if (c != 'a' && c != 'p') return -1;
    int value = c == 'a' ? 0 : 12;
    if (at(pos + 1) == 'm' && !isWordChar(at(pos + 2))) {
        end = pos + 2;
        return value;
    }
    if (at(pos + 1) == '.' && at(pos + 2) == 'm' && at(pos + 3) == '.') {
        end = pos + 4;
        return value;
    }
    return -1;
}

// Reads one time phrase at p. allowPeriodWord admits a bare "morning" or "evening"; parsePhrase()
// sets it only after a day, so "tomorrow morning" has a time while "Morning run" has none.
std::optional<Time> parseTime(std::string_view s, std::size_t p, bool allowPeriodWord) {
    if (auto n = numberAt(s, p, 2)) {
        int hour = n->value, minute = 0;
        std::size_t q = n->end;
        bool clock = false;
        if (q < s.size() && s[q] == ':') {
            auto m = numberAt(s, q + 1, 2);
            if (!m || m->digits != 2 || m->value > 59) return std::nullopt;
            minute = m->value;
            q = m->end;
            clock = true;
        }
        std::size_t end = 0;
        int meridiem = meridiemAt(s, skipSpaces(s, q), end);
        if (meridiem >= 0) {
            if (hour < 1 || hour > 12) return std::nullopt;
            // hour % 12 turns 12 into 0 before the half-day is added: 12am gives 0, 12pm gives 12
            // and 5pm gives 17.
            return Time{hour % 12 + meridiem, minute, false, end};
        }
        // Without am or pm the minutes are required, which keeps the "2" of "2 apples" from being
        // a time.
        if (!clock || hour > 23 || (q < s.size() && (isWordChar(s[q]) || s[q] == ':'))) return std::nullopt;
        return Time{hour, minute, false, q};
    }
    auto w = wordAt(s, p);
    if (!w) return std::nullopt;
    if (w->text == "noon") return Time{12, 0, false, w->end};
    if (w->text == "midnight") return Time{0, 0, false, w->end};
    // The true flag says the phrase already fixes the day, so parsePhrase() neither attaches it to
    // another day nor looks for one after it.
    if (w->text == "tonight") return Time{21, 0, true, w->end};
    if (w->text == "this") {
        std::size_t q = skipSpaces(s, w->end);
        auto part = q > w->end ? wordAt(s, q) : std::nullopt;
        if (part && periodHour(part->text) >= 0) return Time{periodHour(part->text), 0, true, part->end};
        return std::nullopt;
    }
    if (allowPeriodWord && periodHour(w->text) >= 0) return Time{periodHour(w->text), 0, false, w->end};
    return std::nullopt;
}

// After a day: an optional "at", "@" or "," before a time.
std::size_t skipDayTimeConnector(std::string_view s, std::size_t pos) {
    std::size_t q = skipSpaces(s, pos);
    if (q < s.size() && (s[q] == '@' || s[q] == ',')) return skipSpaces(s, q + 1);
    if (auto w = wordAt(s, q); w && w->text == "at" && q > pos) return skipSpaces(s, w->end);
    return q;
}

// After a time: an optional "on" or "," before a day.
std::size_t skipTimeDayConnector(std::string_view s, std::size_t pos) {
    std::size_t q = skipSpaces(s, pos);
    if (q < s.size() && s[q] == ',') return skipSpaces(s, q + 1);
    if (auto w = wordAt(s, q); w && w->text == "on" && q > pos) return skipSpaces(s, w->end);
    return q;
}

struct Found {
    std::size_t end = 0;
    Fields when;
};

Fields at(Fields day, const Time& t) {
    day.hour = t.hour;
    day.minute = t.minute;
    day.second = 0;
    return day;
}

// Tries a day with an optional time first, then a time with an optional day. Returns local fields;
// the caller turns them into a time point.
std::optional<Found> parsePhrase(std::string_view s, std::size_t p, const Fields& now) {
    if (auto day = parseDay(s, p, now)) {
        for (std::size_t q : {skipDayTimeConnector(s, day->end), skipSpaces(s, day->end)}) {
            if (q == day->end) continue; // a time must be set apart from the day
            // A time that names its own day is not joined: "Friday tonight" ends after "Friday",
            // and "tonight" becomes a match of its own.
            if (auto t = parseTime(s, q, true); t && !t->today) return Found{t->end, at(day->date, *t)};
        }
        if (day->weak) return std::nullopt;
        return Found{day->end, day->date};
    }
    if (auto t = parseTime(s, p, false)) {
        std::size_t q = skipTimeDayConnector(s, t->end);
        // The weak flag of the day is not consulted here, since a time has already been read: "5pm
        // Sun" is accepted.
        if (!t->today && q > t->end)
            if (auto day = parseDay(s, q, now)) return Found{day->end, at(day->date, *t)};
        return Found{t->end, at(dayFrom(now, 0), *t)};
    }
    return std::nullopt;
}

// "in 2 hours", "in 30 minutes", "in an hour": a time counted from now, so it is an instant rather
// than wall-clock fields (two hours from 01:30 on the night the clocks go forward is 04:30).
std::optional<std::pair<std::size_t, TimePoint>> fromNow(std::string_view s, std::size_t p, TimePoint now) {
    auto in = wordAt(s, p);
    if (!in || in->text != "in") return std::nullopt;
    std::size_t q = skipSpaces(s, in->end);
    if (q == in->end) return std::nullopt;
    int count = 0;
    std::size_t afterCount = q;
    if (auto n = numberAt(s, q, 4)) {
        count = n->value;
        afterCount = n->end;
    } else if (auto a = wordAt(s, q); a && (a->text == "a" || a->text == "an" || a->text == "one")) {
        count = 1;
        afterCount = a->end;
    } else {
        return std::nullopt;
    }
    std::size_t u = skipSpaces(s, afterCount);
    auto unit = u > afterCount ? wordAt(s, u) : std::nullopt;
    if (!unit) return std::nullopt;
    const std::string& w = unit->text;
    // Both units are held in minutes, as hours convert exactly. The count has at most four digits,
    // so the largest product is 9999 * 60 = 599,940 minutes.
    std::chrono::minutes step{0};
    if (w == "hour" || w == "hours" || w == "hr" || w == "hrs")
        step = std::chrono::hours(1);
    else if (w == "minute" || w == "minutes" || w == "min" || w == "mins")
        step = std::chrono::minutes(1);
    else
        return std::nullopt;
    return std::pair{unit->end, now + count * step};
}

} // namespace

std::vector<Match> find(std::string_view text, TimePoint now) {
    std::vector<Match> out;
    // Taken once, so every phrase in the text is resolved against the same day even around
    // midnight.
    const Fields today = LocalCalendar::fields(now);
    std::size_t i = 0;
    while (i < text.size()) {
        // After a failed try the scan moves by one byte. This test skips the rest of the word, so
        // the "sun" in "tsun" is not tried.
        bool boundary = i == 0 || !isWordChar(text[i - 1]);
        if (!boundary || !(isAlpha(text[i]) || isDigit(text[i]))) {
            ++i;
            continue;
        }
        // fromNow() accepts only hours and minutes, so "in 3 days" gets nothing here and falls
        // through to parsePhrase().
        if (auto later = fromNow(text, i, now)) {
            out.push_back({i, later->first - i, later->second});
            i = later->first;
            continue;
        }
        if (auto found = parsePhrase(text, i, today)) {
            // The match is kept even when make() gives no time point, so callers must check date
            // before using it.
            out.push_back({i, found->end - i, LocalCalendar::make(found->when)});
            i = found->end;
            continue;
        }
        ++i;
    }
    return out;
}

} // namespace vanto::DateDetector
