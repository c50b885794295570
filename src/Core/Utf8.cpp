/*
 * Converts between UTF-8 bytes and code points and trims text by code point. Decoding rests on
 * read, which moves its index only on success; isValid and decode stop at the first failure, while
 * next steps over one byte so that a caller's loop still advances. trimmed decodes, narrows the
 * range from both ends and encodes what is left.
 */
#include "Core/Utf8.h"

namespace vanto::Utf8 {

namespace {
// Reads one code point at i and moves i past it; -1 for a malformed sequence.
long read(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int len;
    char32_t cp;
    char32_t min;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        // min is the smallest value that needs this length: C0 80 decodes to 0, below 0x80, and is
        // refused as overlong.
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        // A continuation byte (80 to BF) or a byte from F8 up cannot start a sequence.
        return -1;
    }
    // Checked before the loop, so s[i + k] stays inside the text when a sequence is cut off.
    if (i + len > s.size()) return -1;
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return -1;
        // E2 82 AC builds up as 0x2, 0x82, 0x20AC.
        cp = cp << 6 | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    i += len;
    return static_cast<long>(cp);
}
} // namespace

bool isValid(std::string_view text) {
    for (std::size_t i = 0; i < text.size();)
        if (read(text, i) < 0) return false;
    return true;
}

std::optional<std::vector<char32_t>> decode(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const long cp = read(text, i);
        if (cp < 0) return std::nullopt;
        out.push_back(static_cast<char32_t>(cp));
    }
    return out;
}

std::optional<char32_t> next(std::string_view text, std::size_t& i) {
    const long cp = read(text, i);
    if (cp >= 0) return static_cast<char32_t>(cp);
    ++i;
    return std::nullopt;
}

std::optional<char32_t> previous(std::string_view text, std::size_t end) {
    if (end == 0 || end > text.size()) return std::nullopt;
    std::size_t start = end - 1;
    // Steps back over continuation bytes, at most to four bytes before end, the length of the
    // longest sequence.
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    std::size_t i = start;
    const long cp = read(text, i);
    // For 41 80 the walk stops at 41 and read consumes one byte, so i falls short of end and the
    // stray 80 counts as malformed.
    if (cp < 0 || i != end) return std::nullopt;
    return static_cast<char32_t>(cp);
}

std::string encode(const std::vector<char32_t>& codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t c : codePoints) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // U+00E9 becomes C3 A9.
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace vanto::Utf8

namespace vanto::Utf8 {

bool isBlank(char32_t c) {
    return c == 0x09 || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool isLineBreak(char32_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

std::string trimmed(std::string_view text, bool lineBreaksToo) {
    auto cps = decode(text);
    if (!cps) return std::string(text);
    auto strip = [&](char32_t c) { return isBlank(c) || (lineBreaksToo && isLineBreak(c)); };
    auto b = cps->begin();
    auto e = cps->end();
    while (b != e && strip(*b)) ++b;
    while (e != b && strip(*(e - 1))) --e;
    // In all-blank text b reaches e, and the result is empty.
    return encode({b, e});
}

} // namespace vanto::Utf8
