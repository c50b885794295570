/*
 * Turns a command URL into an Action in two steps: parse checks and splits the text, then decide
 * maps the host and query to a command. Parsing is strict, so a bad character or escape in the
 * host, path, query or fragment makes the whole text no URL. Deciding is lenient about parameters:
 * an unreadable number falls back to a default or to no action. Hosts and parameter names are
 * compared exactly, so case counts.
 */
#include "Core/UrlCommand.h"

#include "Core/Hex.h"
#include "Core/UrlParts.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vanto::UrlCommand {

namespace {

bool isUnreserved(char c) {
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold for bytes above 0x7f.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool isSubDelim(char c) {
    switch (c) {
    case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+': case ',': case ';': case '=':
        return true;
    default:
        return false;
    }
}

// Characters a part may hold as written; `extra` lists what else the part allows.
bool validPart(std::string_view s, std::string_view extra) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '%') {
            // Both hex digits must lie inside this part, so "a%4" fails: i is 1 and i + 2 equals
            // the size.
            if (i + 2 >= s.size() || hexValue(s[i + 1]) < 0 || hexValue(s[i + 2]) < 0) return false;
            i += 2;
            continue;
        }
        if (isUnreserved(c) || isSubDelim(c) || c == ':' || c == '@' || extra.find(c) != std::string_view::npos)
            continue;
        return false;
    }
    return true;
}

} // namespace

// An item written without "=" was stored with an empty value, so it is found here as an empty
// string, unlike a name that is absent.
std::optional<std::string> Parsed::value(std::string_view name) const {
    for (const auto& [k, v] : query)
        if (k == name) return v;
    return std::nullopt;
}

std::optional<Parsed> parse(std::string_view text) {
    // scheme ":"
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return std::nullopt;
    // The first colon has to end the scheme. In "host/a:b" the text before it contains "/", so it
    // is refused.
    for (char c : text.substr(0, colon))
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
    std::string_view rest = text.substr(colon + 1);

    // Split off the fragment and the query.
    std::string_view fragment, query;
    bool hasQuery = false;
    // The fragment goes first because a "?" after "#" belongs to it: "x#a?b" has the fragment
    // "a?b" and no query.
    if (auto h = rest.find('#'); h != std::string_view::npos) {
        fragment = rest.substr(h + 1);
        rest = rest.substr(0, h);
    }
    if (auto q = rest.find('?'); q != std::string_view::npos) {
        query = rest.substr(q + 1);
        rest = rest.substr(0, q);
        hasQuery = true;
    }
    if (!validPart(fragment, "/?") || !validPart(query, "/?")) return std::nullopt;

    // Without "//", as in "vanto:timer", the host stays empty and decide finds no command for it.
    Parsed out;
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const auto slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        if (!validPart(path, "/")) return std::nullopt;
        // User info and port are dropped in turn, so "me@timer:80" becomes "timer". A colon with
        // no digits after it is accepted too.
        if (auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
        if (auto port = authority.rfind(':'); port != std::string_view::npos) {
            for (char c : authority.substr(port + 1))
                if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
            authority = authority.substr(0, port);
        }
        // Stricter than validPart, which would let ":" and "@" through: "a:b:80" has become "a:b"
        // by now and is refused. "%" passes here because validPart checks the escapes next.
        for (char c : authority)
            if (!(isUnreserved(c) || isSubDelim(c) || c == '%')) return std::nullopt;
        if (!validPart(authority, "")) return std::nullopt;
        // Decoded only after splitting, so an escaped "/" or ":" cannot move the host's
        // boundaries.
        out.host = Url::percentDecode(authority);
    } else if (!validPart(rest, "/")) {
        return std::nullopt;
    }

    if (hasQuery) {
        std::size_t start = 0;
        // With <=, an empty query or a trailing "&" still yields one last item: "a=1&" gives ("a",
        // "1") and ("", "").
        while (start <= query.size()) {
            auto amp = query.find('&', start);
            std::string_view item = query.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
            auto eq = item.find('=');
            // Splitting comes before decoding, so "label=a%26b" is one item with the value "a&b".
            // Only the first "=" separates; later ones stay in the value.
            std::string name = Url::percentDecode(item.substr(0, eq));
            std::string value = eq == std::string_view::npos ? std::string() : Url::percentDecode(item.substr(eq + 1));
            out.query.emplace_back(std::move(name), std::move(value));
            if (amp == std::string_view::npos) break;
            start = amp + 1;
        }
    }
    return out;
}

std::optional<std::int64_t> wholeNumber(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (i == s.size()) return std::nullopt;
    for (std::size_t j = i; j < s.size(); ++j)
        if (!std::isdigit(static_cast<unsigned char>(s[j]))) return std::nullopt;
    std::int64_t v = 0;
    // from_chars reads a leading "-" but not "+", so a plus is stepped over. s[0] exists because
    // empty text has already returned.
    const char* b = s.data() + (s[0] == '+' ? 1 : 0);
    auto r = std::from_chars(b, s.data() + s.size(), v);
    // The characters were checked above, so what can still fail here is a number outside the
    // 64-bit range.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<double> decimalNumber(std::string_view s) {
    // sign, digits with an optional point (at least one digit), optional exponent
    std::size_t i = 0, n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    // "5." and ".5" pass, while a lone "." has no digit and does not.
    if (digits == 0) return std::nullopt;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exp = 0;
        while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++exp;
        // An exponent needs a digit of its own, so "5e" is no number.
        if (exp == 0) return std::nullopt;
    }
    // Anything left over refuses the text, so "5min" is not read as 5.
    if (i != n) return std::nullopt;
    // strtod is locale-dependent; the C locale is what URLs are written in, so parse a copy there.
    std::string copy(s[0] == '+' ? s.substr(1) : s);
    double v = 0;
    auto r = std::from_chars(copy.data(), copy.data() + copy.size(), v);
    if (r.ec != std::errc() || r.ptr != copy.data() + copy.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

Action decide(const Parsed& url) {
    const std::string& host = url.host;
    // A missing or unknown tab opens home.
    if (host == "open") return OpenTab{url.value("tab") == std::optional<std::string>("shelf") ? Tab::shelf : Tab::home};
    if (host == "ai") return OpenTab{Tab::home};
    if (host == "awake") {
        if (url.value("action") == std::optional<std::string>("off")) return AwakeOff{};
        std::int64_t minutes = 0;
        // A missing or unreadable number becomes 0, which keeps awake until turned off.
        if (auto m = url.value("minutes")) minutes = wholeNumber(*m).value_or(0);
        if (minutes > kMaxMinutes) minutes = kMaxMinutes;
        return AwakeOn{minutes};
    }
    if (host == "task") {
        auto text = url.value("text");
        if (text && !text->empty()) return AddTask{*text};
        return {};
    }
    if (host == "shelf") return OpenTab{Tab::shelf};
    if (host == "close") return CloseAll{};
    if (host == "toggle") return Toggle{};
    if (host == "settings") {
        static const char* pages[] = {"general", "displays", "home", "calendar", "tasks",
                                      "awake",   "alerts",   "shelf", "ai",      "about"};
        if (auto p = url.value("page"))
            for (const char* name : pages)
                if (*p == name) return ShowSettings{*p};
        // An unknown page name still opens the settings, just without choosing a page.
        return ShowSettings{std::nullopt};
    }
    if (host == "timer") {
        std::optional<double> minutes;
        if (auto m = url.value("minutes")) minutes = decimalNumber(*m);
        // Positive minutes take precedence over the action, so "minutes=5&action=stop" starts a
        // timer. Zero or unreadable minutes go on to the stop check.
        if (minutes && *minutes > 0) {
            // The cap applies in minutes, before the conversion: 0.5 gives 30 seconds, and 1e9 is
            // held to 5270400 minutes, or 316224000 seconds.
            const double capped = std::min(*minutes, double(kMaxMinutes));
            return StartTimer{capped * 60.0, url.value("label").value_or("")};
        }
        if (url.value("action") == std::optional<std::string>("stop")) return CancelTimer{};
        return {};
    }
    if (host == "demo") {
        const auto moment = url.value("moment");
        if (!moment) return {};
        // The fallback serves both a missing level and one that is no number.
        auto level = [&](double fallback) {
            auto l = url.value("level");
            auto v = l ? decimalNumber(*l) : std::nullopt;
            return v.value_or(fallback);
        };
        if (*moment == "volume") return Demo{Demo::Kind::volume, level(0.6)};
        if (*moment == "brightness") return Demo{Demo::Kind::brightness, level(0.7)};
        if (*moment == "charging") return Demo{Demo::Kind::charging};
        if (*moment == "low") return Demo{Demo::Kind::low};
        if (*moment == "airpods") return Demo{Demo::Kind::airpods, 0, url.value("name").value_or("AirPods Pro")};
        if (*moment == "timerdone") return Demo{Demo::Kind::timerDone};
        if (*moment == "meeting")
            return Demo{Demo::Kind::meeting, 0, {}, url.value("title").value_or("Design review")};
        return {};
    }
    return {};
}

} // namespace vanto::UrlCommand
