/*
 * Reads parts straight out of URL text and converts between file URLs and paths. The helpers find
 * the boundaries as views into the caller's text, and the public functions build strings of their
 * own from them. The readers do not call isValid, so a caller who needs well-formed text checks
 * that separately.
 */
#include "Core/UrlText.h"

#include "Core/Hex.h"

#include <cctype>

namespace vanto::UrlText {

namespace {
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return hexValue(c) >= 0; }
bool isUnreserved(char c) { return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool isReserved(char c) {
    static constexpr std::string_view marks = ":/?#[]@!$&'()*+,;=";
    return marks.find(c) != std::string_view::npos;
}

// Length of the scheme including its colon, or 0 when the text starts with none.
std::size_t schemeLength(std::string_view url) {
    // The colon is counted, so "file:" gives 5 and 0 is free to mean no scheme.
    if (url.empty() || !isAlpha(url[0])) return 0;
    for (std::size_t i = 1; i < url.size(); ++i) {
        const char c = url[i];
        if (c == ':') return i + 1;
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return 0;
    }
    return 0;
}

// The authority ("//" ... up to the path) and what follows it.
std::optional<std::string_view> authority(std::string_view url, std::string_view* rest = nullptr) {
    // Without a scheme the length is 0, so "//host/x" still yields an authority.
    const std::size_t s = schemeLength(url);
    std::string_view after = url.substr(s);
    if (!after.starts_with("//")) {
        if (rest) *rest = after;
        return std::nullopt;
    }
    after.remove_prefix(2);
    const std::size_t end = after.find_first_of("/?#");
    // The rest keeps its delimiter: "//host?x" leaves "?x", which lets filePath tell a path from a
    // query.
    if (rest) *rest = end == std::string_view::npos ? std::string_view{} : after.substr(end);
    return after.substr(0, end);
}
} // namespace

bool isValid(std::string_view url) {
    if (url.empty()) return false;
    for (std::size_t i = 0; i < url.size(); ++i) {
        const char c = url[i];
        if (c == '%') {
            // An escape must be complete, so "%4" at the end of the text is refused.
            if (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2])) return false;
            i += 2;
            continue;
        }
        if (!isUnreserved(c) && !isReserved(c)) return false;
    }
    return true;
}

std::optional<std::string> scheme(std::string_view url) {
    const std::size_t n = schemeLength(url);
    if (n == 0) return std::nullopt;
    return std::string(url.substr(0, n - 1));
}

std::optional<std::string> host(std::string_view url) {
    auto auth = authority(url);
    if (!auth) return std::nullopt;
    std::string_view h = *auth;
    if (auto at = h.rfind('@'); at != std::string_view::npos) h.remove_prefix(at + 1);
    if (h.starts_with('[')) {
        // The brackets are stripped and anything after them is ignored: "[::1]:80" gives "::1".
        // The bracket test has to come before the port search, which would cut at a colon of the
        // address.
        const std::size_t close = h.find(']');
        h = close == std::string_view::npos ? h.substr(1) : h.substr(1, close - 1);
    } else if (auto colon = h.rfind(':'); colon != std::string_view::npos) {
        h = h.substr(0, colon);
    }
    if (h.empty()) return std::nullopt;
    return std::string(h);
}

bool isFileURL(std::string_view url) {
    auto s = scheme(url);
    if (!s || s->size() != 4) return false;
    // Schemes ignore case, so "FILE:" counts as well.
    std::string lower;
    for (char c : *s) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "file";
}

std::optional<std::string> filePath(std::string_view url) {
    if (!isFileURL(url)) return std::nullopt;
    std::string_view rest;
    authority(url, &rest);
    // Query and fragment are cut before decoding, so a "%3F" in a file name survives as "?".
    const std::size_t end = rest.find_first_of("?#");
    std::string_view encoded = rest.substr(0, end);
    if (encoded.empty() || encoded[0] != '/') return std::nullopt;
    std::string path;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == '%' && i + 2 < encoded.size() && isHex(encoded[i + 1]) && isHex(encoded[i + 2])) {
            // The shift binds tighter than the "|": "%41" is 4 << 4 | 1, or 0x41, the letter A.
            path += static_cast<char>(hexValue(encoded[i + 1]) << 4 | hexValue(encoded[i + 2]));
            i += 2;
        } else {
            path += encoded[i];
        }
    }
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // The loop stops at one character so that the root keeps its slash: "/tmp//" becomes "/tmp",
    // and "//" becomes "/".
    return path;
}

std::string fileURL(std::string_view path) {
    static constexpr char digits[] = "0123456789ABCDEF";
    static constexpr std::string_view keep = "/!$&'()*+,;=:@";
    std::string out = "file://";
    for (char c : path) {
        if (isUnreserved(c) || keep.find(c) != std::string_view::npos) {
            out += c;
        } else {
            const auto b = static_cast<unsigned char>(c);
            out += '%';
            out += digits[b >> 4];
            out += digits[b & 0x0F];
        }
    }
    return out;
}

} // namespace vanto::UrlText
