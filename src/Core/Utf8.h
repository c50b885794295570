#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto {

namespace Utf8 {
// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValid(std::string_view text);
// The code points of well-formed UTF-8; nothing for anything else.
std::optional<std::vector<char32_t>> decode(std::string_view text);
std::string encode(const std::vector<char32_t>& codePoints);
// The code point at i, moving i past it; none for a malformed sequence (i then moves one byte).
std::optional<char32_t> next(std::string_view text, std::size_t& i);
// The code point that ends just before `end`; none when the bytes there are malformed.
std::optional<char32_t> previous(std::string_view text, std::size_t end);
} // namespace Utf8

} // namespace vanto

namespace vanto::Utf8 {
// The space separators of Unicode (category Zs) and the tab.
bool isBlank(char32_t c);
// U+000A to U+000D, U+0085, U+2028 and U+2029.
bool isLineBreak(char32_t c);
// The text without blanks (and, when asked, line breaks) at either end. Malformed UTF-8 is
// returned as it is.
std::string trimmed(std::string_view text, bool lineBreaksToo);
} // namespace vanto::Utf8
