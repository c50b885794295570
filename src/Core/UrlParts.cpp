/*
 * Splits an absolute URL into its parts and supplies the percent coding and ASCII lower-casing
 * that go with it. The parser leaves escapes as written. queryItems decodes names and values only
 * after splitting on "&" and "=", so an escaped separator stays data.
 */
#include "Core/UrlParts.h"

#include "Core/Hex.h"

namespace vanto {

namespace Url {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Cannot fail: a "%" without two hex digits after it is copied as it stands, so "50%" stays "50%".
// A "+" stays a plus and does not become a space.
std::string percentDecode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

std::string percentEncode(std::string_view s) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // Reading bytes as unsigned keeps c >> 4 within 0 to 15 for bytes above 0x7f: 0xE9 indexes 14
    // and 9 and gives "%E9".
    for (unsigned char c : s) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '.' || c == '_' || c == '~';
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace Url

std::optional<UrlParts> UrlParts::parse(std::string_view url) {
    if (url.empty()) return std::nullopt;
    // Refuses control characters, space and DEL, while bytes from 0x80 up pass.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return std::nullopt;
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!isAlpha(url[0])) return std::nullopt;
    for (std::size_t i = 1; i < colon; ++i) {
        char c = url[i];
        if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return std::nullopt;
    }
    UrlParts p;
    p.scheme = std::string(url.substr(0, colon));
    std::string_view rest = url.substr(colon + 1);
    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        p.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    // A bare "?" gives an empty query, which is distinct from none. The fragment is already gone,
    // so a "?" inside it is not found here.
    if (auto q = rest.find('?'); q != std::string_view::npos) {
        p.query = std::string(rest.substr(q + 1));
        rest = rest.substr(0, q);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        auto slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        p.path = slash == std::string_view::npos ? std::string() : std::string(rest.substr(slash));
        // The last "@" ends the user info, so an earlier one counts as part of it.
        if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
        // A bracketed address has colons of its own, so it is handled before the port search:
        // "[::1]:80" keeps "[::1]", brackets included.
        if (authority.starts_with("[")) {
            auto close = authority.find(']');
            if (close == std::string_view::npos) return std::nullopt;
            authority = authority.substr(0, close + 1);
        } else if (auto portColon = authority.rfind(':'); portColon != std::string_view::npos) {
            for (char c : authority.substr(portColon + 1))
                if (!(c >= '0' && c <= '9')) return std::nullopt;
            authority = authority.substr(0, portColon);
        }
        if (!authority.empty()) p.host = std::string(authority);
    } else {
        p.path = std::string(rest);
    }
    return p;
}

std::vector<UrlParts::QueryItem> UrlParts::queryItems() const {
    std::vector<QueryItem> items;
    if (!query) return items;
    std::string_view q = *query;
    while (true) {
        auto amp = q.find('&');
        std::string_view piece = q.substr(0, amp);
        // Empty pieces are skipped: "a=1&&b" gives "a" with the value "1" and "b" with no value.
        if (!piece.empty()) {
            auto eq = piece.find('=');
            if (eq == std::string_view::npos)
                items.push_back({Url::percentDecode(piece), std::nullopt});
            else
                items.push_back({Url::percentDecode(piece.substr(0, eq)), Url::percentDecode(piece.substr(eq + 1))});
        }
        if (amp == std::string_view::npos) break;
        q.remove_prefix(amp + 1);
    }
    return items;
}

} // namespace vanto
