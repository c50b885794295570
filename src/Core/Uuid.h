#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vanto {

// A random (version 4) UUID, written in the canonical hyphenated form.
struct Uuid {
    std::array<std::uint8_t, 16> bytes{};

    static Uuid random();
    // Reads the 36-character hyphenated form in either case; anything else gives nothing.
    static std::optional<Uuid> parse(std::string_view text);
    // The hyphenated form in upper-case hexadecimal.
    std::string string() const;

    friend auto operator<=>(const Uuid&, const Uuid&) = default;
};

} // namespace vanto
