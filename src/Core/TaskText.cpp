/*
 * Turns a typed line into a title and a due date by cutting the last detected date phrase out of
 * the trimmed text. The words left over are tidied into the title, while the phrase itself decides
 * whether a time of day counts. Each early exit of the parser returns the same fallback, the
 * trimmed text without a date. Trimming works on code points, so a multi-byte space or dash goes
 * as a whole.
 */
#include "Core/TaskText.h"

#include <algorithm>
#include <array>
#include <regex>

#include "Core/LocalCalendar.h"

namespace vanto::TaskText {

namespace {

constexpr std::array<std::string_view, 8> kTrailingWords = {"at", "on", "by", "for", "in", "-", "\u2013", ","};
constexpr std::array<char32_t, 4> kTitleTrim = {U' ', U',', U'-', U'\u2013'};

// Decodes the code point at i (invalid bytes read as themselves) and its length.
char32_t decodeAt(std::string_view s, std::size_t i, std::size_t& len) {
    auto b = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte give the length: 0xE2 >> 4 is 14, so three bytes. A stray
    // continuation byte falls through to 1.
    int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    if (n == 1 || i + n > s.size()) {
        len = 1;
        return b;
    }
    // The mask keeps the lead byte's payload. For E2 80 93 it is 0x0f, and cp runs 2, 0x80,
    // 0x2013, the en dash.
    char32_t cp = b & (0x7f >> n);
    for (int k = 1; k < n; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if ((c >> 6) != 2) {
            len = 1;
            return b;
        }
        cp = (cp << 6) | (c & 0x3f);
    }
    len = n;
    return cp;
}

// The code point that ends just before `end`, and its length.
char32_t decodeBefore(std::string_view s, std::size_t end, std::size_t& len) {
    // Needs end > 0; trim ensures this by testing for empty first.
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(s[start]) >> 6) == 2) --start;
    char32_t cp = decodeAt(s, start, len);
    // A sequence that does not finish exactly at `end` is not taken; the last byte then stands
    // alone, so trim removes one byte at most.
    if (start + len != end) {
        len = 1;
        return static_cast<unsigned char>(s[end - 1]);
    }
    return cp;
}

bool isWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000;
}

template <class Pred>
std::string_view trim(std::string_view s, Pred drop) {
    std::size_t len = 0;
    while (!s.empty() && drop(decodeAt(s, 0, len))) s.remove_prefix(len);
    while (!s.empty() && drop(decodeBefore(s, s.size(), len))) s.remove_suffix(len);
    return s;
}

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool hasTimeOfDay(const std::string& phrase) {
    // Both patterns are lower-case only, so the phrase must be lower-cased before it gets here.
    static const std::regex timeOfDay(
        R"(\d\s*(am|pm|a\.m\.|p\.m\.)|\d:\d\d|noon|midnight|morning|evening|night|afternoon)");
    // A time counted from now ("in 2 hours") is a time of day too, though it names no clock time.
    static const std::regex fromNow(R"(^in\s+(\d+|an?|one)\s+(hours?|hrs?|minutes?|mins?)$)");
    return std::regex_search(phrase, timeOfDay) || std::regex_search(phrase, fromNow);
}

} // namespace

ParsedTask parse(std::string_view text, TimePoint now) { return parse(text, now, DateDetector::find); }

ParsedTask parse(std::string_view text, TimePoint now, const Detector& detector) {
    const std::string_view trimmed = trim(text, isWhiteSpace);
    const ParsedTask fallback{std::string(trimmed), std::nullopt, false};
    if (!detector) return fallback;
    const auto matches = detector(trimmed, now);
    if (matches.empty()) return fallback;
    const auto& match = matches.back();
    if (!match.date) return fallback;
    // The order matters: the subtraction is valid only once begin is known to be in range.
    if (match.begin > trimmed.size() || match.length > trimmed.size() - match.begin) return fallback;

    std::string rest = std::string(trimmed.substr(0, match.begin)) +
                       std::string(trimmed.substr(match.begin + match.length));
    // Splitting on spaces and joining again closes the gap that a phrase cut from the middle
    // leaves behind.
    std::vector<std::string> pieces;
    for (std::size_t i = 0; i <= rest.size();) {
        std::size_t space = rest.find(' ', i);
        if (space == std::string::npos) space = rest.size();
        if (space > i) pieces.push_back(rest.substr(i, space - i));
        i = space + 1;
    }
    // Repeats until a real word is last: "Lunch on -" loses "-" and then "on".
    while (!pieces.empty() &&
           std::find(kTrailingWords.begin(), kTrailingWords.end(), lowerAscii(pieces.back())) != kTrailingWords.end())
        pieces.pop_back();
    std::string joined;
    for (const auto& p : pieces) joined += (joined.empty() ? "" : " ") + p;
    // Catches separators glued to a word, which the loop above leaves: "Lunch," becomes "Lunch".
    std::string title(trim(joined, [](char32_t c) {
        return std::find(kTitleTrim.begin(), kTitleTrim.end(), c) != kTitleTrim.end();
    }));
    if (title.empty()) return fallback;

    const std::string phrase = lowerAscii(trimmed.substr(match.begin, match.length));
    ParsedTask result{title, std::nullopt, hasTimeOfDay(phrase)};
    if (!result.hasTime) {
        result.due = LocalCalendar::startOfDay(*match.date);
    } else {
        TimePoint due = *match.date;
        // A time already past today moves to tomorrow: 9:00 read at 10:00 is due the next day,
        // unless the phrase says "today".
        if (due < now && LocalCalendar::sameDay(due, now) && phrase.find("today") == std::string::npos)
            due = LocalCalendar::addDays(due, 1).value_or(due);
        result.due = due;
    }
    return result;
}

} // namespace vanto::TaskText
