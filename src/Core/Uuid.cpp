/*
 * Creates, reads and writes 16-byte identifiers in the 36-character hyphenated form. parse and
 * string must agree on the layout, with hyphens after bytes 4, 6, 8 and 10, or text written by one
 * would be refused by the other.
 */
#include "Core/Uuid.h"

#include "Core/Hex.h"

#include <random>

namespace vanto {

namespace {
constexpr bool isHyphenAt(std::size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

} // namespace

Uuid Uuid::random() {
    // random_device reads the kernel's generator, so ids from two runs never collide by seed.
    static thread_local std::random_device device;
    Uuid u;
    for (std::size_t i = 0; i < u.bytes.size(); i += 4) {
        const std::uint32_t r = device();
        // Low byte first: 0x11223344 is stored as 44 33 22 11.
        for (std::size_t k = 0; k < 4; ++k) u.bytes[i + k] = static_cast<std::uint8_t>(r >> (8 * k));
    }
    // The high nibble becomes 4, the version for random ids: AB turns into 4B.
    u.bytes[6] = static_cast<std::uint8_t>((u.bytes[6] & 0x0F) | 0x40);
    // The top two bits become 10, the standard variant: FF turns into BF.
    u.bytes[8] = static_cast<std::uint8_t>((u.bytes[8] & 0x3F) | 0x80);
    return u;
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    Uuid u;
    std::size_t byte = 0;
    for (std::size_t i = 0; i < 36;) {
        if (isHyphenAt(i)) {
            if (text[i] != '-') return std::nullopt;
            ++i;
            continue;
        }
        // Each group between hyphens has an even number of digits, so i + 1 never reaches a hyphen
        // position or the end.
        const int hi = hexValue(text[i]);
        const int lo = hexValue(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        u.bytes[byte++] = static_cast<std::uint8_t>(hi << 4 | lo);
        i += 2;
    }
    return u;
}

std::string Uuid::string() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
        s += digits[bytes[i] >> 4];
        s += digits[bytes[i] & 0x0F];
    }
    return s;
}

} // namespace vanto
