/*
 * Derives an item's title from whichever alternative its kind holds, and compares two items by
 * content for the duplicate test.
 */
#include "Core/ShelfItem.h"

#include <vector>

#include "Core/UrlText.h"
#include "Core/Utf8.h"

namespace vanto {

namespace {
using Utf8::isLineBreak;

std::string textTitle(const std::string& text) {
    auto cps = Utf8::decode(text);
    // Text that is not valid UTF-8 cannot be split into lines, so it is returned whole and
    // untrimmed.
    if (!cps) return text;
    const auto& s = *cps;
    for (auto start = s.begin(); start != s.end();) {
        auto end = start;
        while (end != s.end() && !isLineBreak(*end)) ++end;
        if (end != start) return Utf8::trimmed(Utf8::encode({start, end}), false);
        // A CR LF pair is one break; empty lines in between are skipped anyway.
        start = end == s.end() ? end : end + 1;
    }
    return Utf8::trimmed(text, false);
}

std::string lastComponent(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // The loop above turns "/a/b/" into "/a/b", giving "b", but leaves the root, which would
    // otherwise give an empty title.
    if (path == "/") return path;
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

std::string ShelfItem::title() const {
    if (const auto* f = file()) return lastComponent(f->path);
    if (const auto* l = link()) return UrlText::host(l->url).value_or(l->url);
    return textTitle(text()->text);
}

bool ShelfItem::sameContent(const ShelfItem& other) const {
    // With equal indexes, other.file() below cannot be null when file() is not.
    if (kind.index() != other.kind.index()) return false;
    if (const auto* f = file()) return f->path == other.file()->path;
    return kind == other.kind;
}

} // namespace vanto
