#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto {

using Bytes = std::vector<std::uint8_t>;

// Standard Base64 (RFC 4648 alphabet) with padding and no line breaks.
namespace Base64 {
std::string encode(const Bytes& data);
// Strict: only the standard alphabet, whole groups of four with correct padding, and no stray
// bits in the last group. Anything else gives nothing.
std::optional<Bytes> decode(std::string_view text);
} // namespace Base64

} // namespace vanto
