/*
 * Converts bytes to padded Base64 text and back, with no state kept between calls. One alphabet
 * string serves both directions: the encoder indexes it, the decoder looks characters up in a
 * reverse table built from it at compile time.
 */
#include "Core/Base64.h"

#include <array>
#include <cstdint>

namespace vanto::Base64 {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> makeTable() {
    std::array<int, 256> t{};
    for (auto& v : t) v = -1;
    // Stops at 64 so that the string's closing NUL keeps -1 and counts as a stray character.
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = i;
    return t;
}
constexpr auto kTable = makeTable();
} // namespace

std::string encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size because size() - 2 would wrap round for inputs under two bytes.
    // "Man" gives "TWFu"; a tail of "M" gives "TQ==" and "Ma" gives "TWE=".
    for (; i + 2 < bytes.size(); i += 3) {
        std::uint32_t n = (std::uint8_t(bytes[i]) << 16) | (std::uint8_t(bytes[i + 1]) << 8) | std::uint8_t(bytes[i + 2]);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    if (i + 1 == bytes.size()) {
        std::uint32_t n = std::uint8_t(bytes[i]) << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        std::uint32_t n = (std::uint8_t(bytes[i]) << 16) | (std::uint8_t(bytes[i + 1]) << 8);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> decode(std::string_view text, bool lenient) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (char c : text) {
        if (c == '=') {
            padding = true;
            continue;
        }
        int v = kTable[static_cast<unsigned char>(c)];
        if (v < 0 || padding) {
            if (lenient && v < 0) continue;
            return std::nullopt; // a stray character, or data after the padding
        }
        // Older bits fall off the top of acc harmlessly: fewer than 8 are pending after each
        // round, and the mask below picks out one byte.
        acc = (acc << 6) | std::uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    // Six leftover bits cannot end a byte: the text was cut.
    if (bits >= 6) return std::nullopt;
    return out;
}

} // namespace vanto::Base64
