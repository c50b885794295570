#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vanto {

// The symbol names the views use, each mapped to a glyph of the embedded Material Icons font.
namespace Symbols {
struct Glyph {
    std::string_view name;     // the symbol name the views ask for
    std::string_view material; // the icon's name in the font
    char32_t codepoint = 0;
    int rotation = 0; // degrees clockwise the glyph is turned when drawn
};

// The glyph for a symbol name; none for a name the table does not know.
std::optional<Glyph> glyph(std::string_view name);
// Every entry of the table, in name order.
const Glyph* begin();
const Glyph* end();
std::size_t count();
} // namespace Symbols

} // namespace vanto
