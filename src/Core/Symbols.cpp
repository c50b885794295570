/*
 * Looks up glyphs by name with a linear scan of a constant table whose rows come from the included
 * file.
 */
#include "Core/Symbols.h"

#include <algorithm>
#include <iterator>

namespace vanto::Symbols {

namespace {
constexpr Glyph kTable[] = {
#include "Core/SymbolTable.inc"
};
} // namespace

std::optional<Glyph> glyph(std::string_view name) {
    auto it =
        std::find_if(std::begin(kTable), std::end(kTable), [&](const Glyph& g) { return g.name == name; });
    if (it == std::end(kTable)) return std::nullopt;
    // The first matching row wins, and the caller gets a copy.
    return *it;
}

const Glyph* begin() {
    return std::begin(kTable);
}
const Glyph* end() {
    return std::end(kTable);
}
std::size_t count() {
    return std::size(kTable);
}

} // namespace vanto::Symbols
