#include "Core/LinkDetector.h"

#include <algorithm>
#include <array>

#include "Core/UrlParts.h"
#include "Core/Utf8.h"

namespace vanto::LinkDetector {

namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlnum(char c) { return isAlpha(c) || isDigit(c); }

// Characters outside ASCII that never belong to a link: white space (a no-break space before a
// passcode), invisible format characters (a zero-width space), and the punctuation of other scripts
// and of full-width forms (a full-width colon or bracket). Invitations converted from HTML are full
// of them. Letters of other scripts do belong to a link (an address may be written with them).
bool separates(char32_t c) {
    return (c >= 0x80 && c <= 0xBF) || c == 0xD7 || c == 0xF7 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x206F) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFE10 && c <= 0xFE1F) ||
           (c >= 0xFE30 && c <= 0xFE6F) || c == 0xFEFF || (c >= 0xFF01 && c <= 0xFF0F) ||
           (c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF65) ||
           c == 0xFFFD;
}

// The length of the character at `at` when it may be part of a link, 0 where a link stops: white
// space, controls, and the quotes and angle brackets that wrap links in mail and HTML; past ASCII,
// the separators above and any byte that is not well-formed UTF-8.
std::size_t linkCharAt(std::string_view text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x80)
        return (c <= 0x20 || c == 0x7f || c == '<' || c == '>' || c == '"' || c == '\'' || c == '`') ? 0 : 1;
    std::size_t next = at;
    auto cp = Utf8::next(text, next);
    return !cp || separates(*cp) ? 0 : next - at;
}

// Whether a link may start right after what comes before `at`.
bool startsAfter(std::string_view text, std::size_t at) {
    if (at == 0) return true;
    const char prev = text[at - 1];
    if (static_cast<unsigned char>(prev) < 0x80)
        return !isAlnum(prev) && prev != '.' && prev != '-' && prev != '@' && prev != '/' && prev != '+';
    auto cp = Utf8::previous(text, at);
    return !cp || separates(*cp);
}

// Top-level domains a link without a scheme may end in. Bare words with a dot ("file.txt", "e.g")
// must not turn into links, so this is a short list of the common ones.
constexpr std::array<std::string_view, 32> kTopLevel = {
    "com", "net", "org", "edu", "gov", "io", "co", "us", "uk", "de", "fr", "nl", "ch", "at", "se", "no",
    "dk", "fi", "es", "it", "ca", "au", "jp", "in", "si", "me", "app", "aws", "cloud", "link", "info", "eu"};

constexpr std::array<std::string_view, 6> kSchemes = {"http", "https", "zoommtg", "zoomus", "msteams", "facetime"};

// The end of a link that starts at `from`, without the punctuation that ends the sentence around it
// and without a closing bracket that it did not open.
std::size_t linkEnd(std::string_view text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size())
        if (std::size_t n = linkCharAt(text, end))
            end += n;
        else
            break;
    for (;;) {
        if (end <= from) return end;
        char last = text[end - 1];
        if (last == '.' || last == ',' || last == ';' || last == ':' || last == '!' || last == '?') {
            --end;
            continue;
        }
        char open = last == ')' ? '(' : last == ']' ? '[' : last == '}' ? '{' : 0;
        if (open) {
            auto span = text.substr(from, end - from);
            if (std::count(span.begin(), span.end(), open) < std::count(span.begin(), span.end(), last)) {
                --end;
                continue;
            }
        }
        return end;
    }
}

// A scheme link starting at i: "https://...", "zoommtg://...", "msteams:/l/...". Returns its end.
std::size_t schemeLink(std::string_view text, std::size_t i) {
    std::size_t j = i;
    while (j < text.size() && (isAlnum(text[j]) || text[j] == '+' || text[j] == '-' || text[j] == '.')) ++j;
    if (j >= text.size() || text[j] != ':') return 0;
    std::string scheme = Url::lower(text.substr(i, j - i));
    if (std::find(kSchemes.begin(), kSchemes.end(), scheme) == kSchemes.end()) return 0;
    bool web = scheme == "http" || scheme == "https";
    std::size_t body = j + 1;
    if (web && text.substr(body, 2) != "//") return 0;
    std::size_t end = linkEnd(text, body);
    std::size_t minimum = body + (web ? 3 : 1); // at least one character of host or path
    return end >= minimum ? end : 0;
}

// A link without a scheme: a host name with a known top-level domain, then an optional port, path,
// query or fragment. Returns its end.
std::size_t bareLink(std::string_view text, std::size_t i) {
    std::size_t j = i;
    while (j < text.size() && (isAlnum(text[j]) || text[j] == '-' || text[j] == '.')) ++j;
    std::string_view host = text.substr(i, j - i);
    while (!host.empty() && host.back() == '.') host.remove_suffix(1);
    auto dot = host.rfind('.');
    if (dot == std::string_view::npos || host.find("..") != std::string_view::npos) return 0;
    std::string tld = Url::lower(host.substr(dot + 1));
    if (std::find(kTopLevel.begin(), kTopLevel.end(), tld) == kTopLevel.end()) return 0;
    std::size_t hostEnd = i + host.size();
    if (hostEnd < text.size() && text[hostEnd] == '@') return 0; // a mail address
    if (hostEnd < text.size() && (text[hostEnd] == '/' || text[hostEnd] == ':' || text[hostEnd] == '?' ||
                                  text[hostEnd] == '#')) {
        std::size_t end = linkEnd(text, i);
        return std::max(end, hostEnd);
    }
    return hostEnd;
}

} // namespace

std::vector<Match> find(std::string_view text) {
    std::vector<Match> out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!isAlnum(text[i]) || !startsAfter(text, i)) {
            ++i;
            continue;
        }
        if (std::size_t end = schemeLink(text, i)) {
            out.push_back({i, end - i, std::string(text.substr(i, end - i))});
            i = end;
            continue;
        }
        if (std::size_t end = bareLink(text, i)) {
            out.push_back({i, end - i, "https://" + std::string(text.substr(i, end - i))});
            i = end;
            continue;
        }
        ++i;
    }
    return out;
}

} // namespace vanto::LinkDetector
