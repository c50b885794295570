/*
 * Edits calendar text by cutting and splicing whole lines, so that whatever is not touched is
 * copied byte for byte. The text is split into unfolded lines that remember their byte range, and
 * those lines are grouped into components. An edit then becomes a set of line indices to drop and
 * new text keyed by the index it goes before. Those indices are the only link between the steps,
 * so they all have to work on the same list of lines. libical serves here only to print the two
 * states of a to-do that are compared; the file's own text is not parsed by it.
 */
#include "Linux/VdirTextPatch.h"

#include <libical/ical.h>

#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace vanto::vdir {

namespace {

// One content line of the file: where it lies (its line ending and folded continuations included)
// and what it says.
struct Line {
    // Byte offsets into the original text, `end` being one past the last byte.
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string content; // unfolded, without the line ending
    std::string name;    // upper-cased property name (BEGIN and END included)
    std::string value;   // what follows the first colon outside quotes
};

// Changes ASCII letters only, whatever the locale, so UTF-8 bytes pass through unharmed.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// A colon inside a quoted parameter does not start the value: X;P="a:b":c gives the name X and the
// value c. A line with neither a semicolon nor a colon is all name and has an empty value.
void split(Line& line) {
    const std::string& s = line.content;
    const std::size_t nameEnd = s.find_first_of(";:");
    line.name = upper(s.substr(0, nameEnd));
    bool quoted = false;
    for (std::size_t i = nameEnd == std::string::npos ? s.size() : nameEnd; i < s.size(); ++i) {
        if (s[i] == '"') quoted = !quoted;
        if (s[i] == ':' && !quoted) {
            line.value = s.substr(i + 1);
            return;
        }
    }
}

// The ranges follow one another without gaps from the first byte to the last, blank lines
// included; this is what lets rebuilt reproduce the text exactly when nothing is dropped.
std::vector<Line> logicalLines(const std::string& text) {
    std::vector<Line> out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t nl = text.find('\n', i);
        const std::size_t stop = nl == std::string::npos ? text.size() : nl;
        const std::size_t next = nl == std::string::npos ? text.size() : nl + 1;
        std::string piece = text.substr(i, stop - i);
        if (!piece.empty() && piece.back() == '\r') piece.pop_back();
        // Only the first blank or tab marks the fold; further ones belong to the content. A first
        // line that begins with a blank has nothing to continue and stands as a line of its own.
        if (!out.empty() && !piece.empty() && (piece[0] == ' ' || piece[0] == '\t')) {
            out.back().content += piece.substr(1);
            out.back().end = next;
        } else {
            out.push_back({i, next, std::move(piece), "", ""});
        }
        i = next;
    }
    // Splitting waits until the folds are joined, as a fold may fall inside a name, a parameter or
    // a value.
    for (auto& line : out)
        split(line);
    return out;
}

// TEXT escapes undone, so a UID written with them still matches the one libical read.
std::string unescaped(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char c = s[++i];
            out += (c == 'n' || c == 'N') ? '\n' : c;
        } else {
            out += s[i];
        }
    }
    return out;
}

// A component directly inside the calendar: the indices of its BEGIN and END lines.
struct Block {
    std::size_t first = 0;
    std::size_t last = 0;
    std::string kind;
    std::string uid;
    bool recurrenceId = false;
};

// Depth 1 is the calendar itself and depth 2 the components returned. Properties of anything
// deeper, such as the UID of an alarm, are therefore not taken for those of the component around
// it.
std::vector<Block> components(const std::vector<Line>& lines) {
    std::vector<Block> out;
    int depth = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (l.name == "BEGIN") {
            // `last` starts out equal to `first` and moves on only when the END is met, so
            // equality marks a component still open.
            if (++depth == 2) out.push_back({i, i, upper(l.value), "", false});
        } else if (l.name == "END") {
            // Has to be tested before the depth goes down, while the END still belongs to a
            // component at depth 2.
            if (depth == 2 && !out.empty()) out.back().last = i;
            if (depth > 0) --depth;
        } else if (depth == 2 && !out.empty()) {
            if (l.name == "UID") out.back().uid = l.value;
            if (l.name == "RECURRENCE-ID") out.back().recurrenceId = true;
        }
    }
    // A component that never ended is not one this text can be edited in.
    std::erase_if(out, [](const Block& b) { return b.last == b.first; });
    return out;
}

bool sameUid(const Block& b, const std::string& uid) {
    return b.uid == uid || unescaped(b.uid) == uid;
}

// Takes over a string that libical allocated and frees it, so the pointer must not be used
// afterwards; null gives an empty string.
std::string taken(char* s) {
    std::string out = s ? s : "";
    std::free(s);
    return out;
}

// Groups the component's own properties, as libical prints them, under their upper-cased name.
// Properties with the same name keep their order, so reordering them counts as a change.
std::map<std::string, std::vector<std::string>> propertiesOf(icalcomponent* c) {
    std::map<std::string, std::vector<std::string>> out;
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_ANY_PROPERTY)) {
        const char* name = icalproperty_get_property_name(p);
        out[upper(name ? name : "")].push_back(taken(icalproperty_as_ical_string_r(p)));
    }
    return out;
}

std::vector<std::string> alarmsOf(icalcomponent* c) {
    std::vector<std::string> out;
    for (icalcomponent* a = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(c, ICAL_VALARM_COMPONENT))
        out.push_back(taken(icalcomponent_as_ical_string_r(a)));
    return out;
}

// libical prints CRLF; a file written with bare line feeds keeps them.
std::string inEndings(const std::string& printed, bool crlf) {
    if (crlf) return printed;
    std::string out;
    for (std::size_t i = 0; i < printed.size(); ++i)
        if (!(printed[i] == '\r' && i + 1 < printed.size() && printed[i + 1] == '\n')) out += printed[i];
    return out;
}

// The first line ending decides for the whole file; a text without any line feed counts as CRLF.
bool usesCrlf(const std::string& text) {
    const std::size_t nl = text.find('\n');
    return nl == std::string::npos || (nl > 0 && text[nl - 1] == '\r');
}

// A printed property as one line: its head (name and parameters) and its value.
Line printedLine(const std::string& printed) {
    std::string unfolded;
    for (std::size_t i = 0; i < printed.size(); ++i) {
        if (printed[i] == '\r') continue;
        if (printed[i] == '\n') {
            // The blank after a line ending is the fold's own and is skipped with it; the line
            // ending that closes the property is dropped too.
            if (i + 1 < printed.size() && (printed[i + 1] == ' ' || printed[i + 1] == '\t')) ++i;
            continue;
        }
        unfolded += printed[i];
    }
    Line l;
    l.content = std::move(unfolded);
    split(l);
    return l;
}

// Cuts off the value and the colon before it: DUE;VALUE=DATE:20240501 is 23 bytes with a value of
// 8, so the head is the first 14, DUE;VALUE=DATE.
std::string headOf(const Line& l) {
    if (l.content.size() < l.value.size() + 1) return l.content;
    return l.content.substr(0, l.content.size() - l.value.size() - 1);
}

// A content line folded at 75 bytes, never inside a character.
std::string folded(const std::string& line, const std::string& eol) {
    std::string out;
    std::size_t width = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const bool continuation = (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80;
        if (width >= 75 && !continuation) {
            out += eol + " ";
            // The blank that opens a continuation counts towards its width, so 160 ASCII bytes
            // become pieces of 75, 74 and 11. A character begun before the limit is finished
            // first, which can carry a line a few bytes past it.
            width = 1;
        }
        out += line[i];
        ++width;
    }
    return out + eol;
}

std::string joined(const std::vector<std::string>& parts, bool crlf) {
    std::string out;
    for (const auto& p : parts)
        out += inEndings(p, crlf);
    return out;
}

// The text with some lines left out and new text put before others.
std::string rebuilt(const std::string& text, const std::vector<Line>& lines,
                    const std::set<std::size_t>& drop,
                    const std::map<std::size_t, std::string>& insertBefore) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Inserted even when the line itself is dropped: dropping a line and inserting before the
        // same index is how a replacement is made.
        if (auto it = insertBefore.find(i); it != insertBefore.end()) out += it->second;
        if (!drop.count(i)) out.append(text, lines[i].begin, lines[i].end - lines[i].begin);
    }
    return out;
}

} // namespace

std::optional<std::string> patchTodo(const std::string& text, const std::string& uid, icalcomponent* before,
                                     icalcomponent* after) {
    const auto lines = logicalLines(text);
    const Block* todo = nullptr;
    const auto blocks = components(lines);
    for (const auto& b : blocks)
        if (b.kind == "VTODO" && !b.recurrenceId && sameUid(b, uid)) todo = &b;
    if (!todo) return std::nullopt;

    // The to-do's own lines: its properties by name, its alarms, and where its first subcomponent begins.
    std::map<std::string, std::vector<std::size_t>> own;
    std::vector<std::pair<std::size_t, std::size_t>> alarms;
    // New properties go before the first subcomponent, or before END when there is none, so that
    // they land among the to-do's own properties and not inside or after an alarm.
    std::size_t firstNested = todo->last;
    for (std::size_t i = todo->first + 1, depth = 0; i < todo->last; ++i) {
        const Line& l = lines[i];
        if (l.name == "BEGIN") {
            if (depth++ == 0) {
                firstNested = std::min(firstNested, i);
                if (upper(l.value) == "VALARM") alarms.push_back({i, i});
            }
        } else if (l.name == "END") {
            // The depth is unsigned, so it is checked before it is lowered. Equal indices mean
            // that the last alarm is still waiting for its END.
            if (depth > 0 && --depth == 0 && !alarms.empty() && alarms.back().first == alarms.back().second &&
                upper(l.value) == "VALARM")
                alarms.back().second = i;
        } else if (depth == 0) {
            own[l.name].push_back(i);
        }
    }

    const bool crlf = usesCrlf(text);
    std::set<std::size_t> drop;
    std::map<std::size_t, std::string> insertBefore;
    // Both sides are printed by libical, so a mere difference between its style and the file's
    // does not show up as a change.
    auto was = propertiesOf(before), now = propertiesOf(after);
    std::set<std::string> names;
    for (const auto& [name, printed] : was)
        names.insert(name);
    for (const auto& [name, printed] : now)
        names.insert(name);
    for (const auto& name : names) {
        // Indexing adds an empty list for a name that one side lacks, so added and removed
        // properties show up as differences as well.
        if (was[name] == now[name]) continue;
        const auto& at = own[name];
        // One line whose parameters the edit kept: only its value changes, and the parameters stay
        // as the file wrote them (libical leaves out VALUE=DATE-TIME, for one).
        if (at.size() == 1 && was[name].size() == 1 && now[name].size() == 1) {
            // With DUE;VALUE=DATE-TIME:20240501T090000Z in the file and the day moved on by one,
            // libical prints the head DUE both times. The file's own head is then joined to the
            // new value, giving DUE;VALUE=DATE-TIME:20240502T090000Z.
            const Line before = printedLine(was[name][0]), after = printedLine(now[name][0]);
            if (headOf(before) == headOf(after)) {
                drop.insert(at.front());
                insertBefore[at.front()] +=
                    folded(headOf(lines[at.front()]) + ":" + after.value, crlf ? "\r\n" : "\n");
                continue;
            }
        }
        for (std::size_t i : at)
            drop.insert(i);
        // The new lines take the place of the first old one. For a removed property the text is
        // empty and only the dropping has an effect. Appending matters because several new
        // properties can share the same index.
        insertBefore[at.empty() ? firstNested : at.front()] += joined(now[name], crlf);
    }
    if (alarmsOf(before) != alarmsOf(after)) {
        for (const auto& [from, to] : alarms)
            for (std::size_t i = from; i <= to; ++i)
                drop.insert(i);
        // Without subcomponents this is the index that new properties used too. Appending after
        // the loop above keeps the properties ahead of the alarms.
        insertBefore[todo->last] += joined(alarmsOf(after), crlf);
    }
    return rebuilt(text, lines, drop, insertBefore);
}

// Takes out each component of that uid, whatever its kind, moved occurrences with a RECURRENCE-ID
// included. Time zones are passed over, as they carry no UID and would otherwise match an empty
// one.
std::optional<std::string> withoutComponents(const std::string& text, const std::string& uid) {
    const auto lines = logicalLines(text);
    std::set<std::size_t> drop;
    for (const auto& b : components(lines))
        if (b.kind != "VTIMEZONE" && sameUid(b, uid))
            for (std::size_t i = b.first; i <= b.last; ++i)
                drop.insert(i);
    if (drop.empty()) return std::nullopt;
    return rebuilt(text, lines, drop, {});
}

} // namespace vanto::vdir
