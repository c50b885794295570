/*
 * Writes time points as text by converting them to local time and asking the default QLocale. The
 * forms with a day and month start from the locale's own long date pattern, so its order and
 * punctuation survive. That pattern is split into fields and literals by tokens(), drop() takes
 * out the unwanted fields, and what is left is joined into a pattern again. The locale is looked
 * up on each call, so a changed default shows in the next text.
 */
#include "UI/Cards/DateTexts.h"

#include <QDateTime>
#include <QLocale>
#include <vector>

namespace vanto::DateTexts {

namespace {

QDateTime local(TimePoint t) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms);
}

struct Token {
    QString text;
    bool field; // a run of one pattern letter, else literal text
};

// ASCII letters only: a day mark such as "日" is literal text in a pattern, although
// QChar::isLetter() counts it as a letter.
bool isPatternLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// Quotes stay in the token, so joining the tokens gives the pattern back. "d 'de' MMMM" becomes d,
// space, 'de', space, MMMM. A quote that is never closed takes the rest of the pattern.
std::vector<Token> tokens(const QString& f) {
    std::vector<Token> out;
    for (int i = 0; i < f.size();) {
        if (f[i] == QLatin1Char('\'')) { // a quoted literal, with '' for a quote inside it
            int j = i + 1;
            while (j < f.size() &&
                   !(f[j] == QLatin1Char('\'') && (j + 1 >= f.size() || f[j + 1] != QLatin1Char('\''))))
                j += f[j] == QLatin1Char('\'') ? 2 : 1;
            out.push_back({f.mid(i, j + 1 - i), false});
            i = j + 1;
        } else if (isPatternLetter(f[i])) {
            int j = i;
            while (j < f.size() && f[j] == f[i])
                ++j;
            out.push_back({f.mid(i, j - i), true});
            i = j;
        } else {
            out.push_back({QString(f[i]), false});
            ++i;
        }
    }
    return out;
}

// Takes a field out with the literals between it and its neighbour: those after it when another
// field follows, else the separators before it.
void drop(std::vector<Token>& t, std::size_t i) {
    std::size_t next = i + 1;
    while (next < t.size() && !t[next].field)
        ++next;
    // With "dddd, MMMM d", dropping the weekday also takes the comma and space after it and leaves
    // "MMMM d".
    if (next < t.size()) {
        t.erase(t.begin() + long(i), t.begin() + long(next));
        return;
    }
    // A letter written after a field without quotes belongs to it (the day mark of "d日"): it stays.
    auto attached = [&](std::size_t k) { return t[k].text.size() == 1 && t[k].text[0].isLetter(); };
    // With "d. MMMM yyyy", dropping the year takes the space before it and leaves "d. MMMM". A
    // quoted word is longer than one character, so it does not count as attached and goes too.
    std::size_t first = i;
    while (first > 0 && !t[first - 1].field && !attached(first - 1))
        --first;
    t.erase(t.begin() + long(first), t.begin() + long(i) + 1);
}

} // namespace

QString trimmedFormat(const QString& longFormat, bool keepWeekday) {
    std::vector<Token> t = tokens(longFormat);
    for (std::size_t i = t.size(); i-- > 0;) {
        if (!t[i].field) continue;
        const QChar c = t[i].text[0];
        // In Qt's patterns three or more d's are a weekday name, while one or two are the day
        // number, which must stay.
        const bool weekdayField = c == QLatin1Char('d') && t[i].text.size() >= 3;
        if (c == QLatin1Char('y') || (weekdayField && !keepWeekday)) drop(t, i);
    }
    QString out;
    // MMM and MMMM both come out as the abbreviated month; the numeric M and MM are kept as they
    // are.
    for (const Token& k : t)
        out +=
            k.field && k.text[0] == QLatin1Char('M') && k.text.size() >= 3 ? QStringLiteral("MMM") : k.text;
    return out;
}

QString weekday(TimePoint t) {
    return QLocale().dayName(local(t).date().dayOfWeek(), QLocale::LongFormat);
}

QString dayMonth(TimePoint t) {
    const QLocale l;
    return l.toString(local(t).date(), trimmedFormat(l.dateFormat(QLocale::LongFormat), false));
}

QString weekdayDayMonth(TimePoint t) {
    const QLocale l;
    return l.toString(local(t).date(), trimmedFormat(l.dateFormat(QLocale::LongFormat), true));
}

QString shortTime(TimePoint t) {
    return QLocale().toString(local(t).time(), QLocale::ShortFormat);
}

QString weekdayTime(TimePoint t) {
    const QLocale l;
    const QDateTime d = local(t);
    return l.dayName(d.date().dayOfWeek(), QLocale::ShortFormat) + QLatin1Char(' ') +
           l.toString(d.time(), QLocale::ShortFormat);
}

} // namespace vanto::DateTexts
