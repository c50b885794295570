/*
 * Plain functions over the row's cards and their widths, without state of their own. The fade and
 * the arrows share the tests for hidden cards, so they appear together.
 */
#include "UI/Notch/HomeRow.h"

#include <algorithm>

namespace vanto::HomeRow {

double widthFrom(const std::vector<double>& widths, std::size_t from) {
    // Also keeps the gap count below from wrapping under zero.
    if (from >= widths.size()) return 0;
    double w = 0;
    for (std::size_t i = from; i < widths.size(); ++i)
        w += widths[i];
    // One gap fewer than cards: widths 100, 120 and 80 from index 1 give 200 + 10 = 210.
    return w + spacing * double(widths.size() - from - 1);
}

bool overflows(double contentWidth, double pageWidth) {
    return contentWidth > pageWidth + 1;
}

std::size_t position(const std::vector<HomeWidget>& row, std::optional<HomeWidget> first) {
    if (!first) return 0;
    auto it = std::find(row.begin(), row.end(), *first);
    return it == row.end() ? 0 : std::size_t(it - row.begin());
}

Fade edgeFade(const std::vector<double>& widths, std::size_t first, double pageWidth, bool overflow) {
    if (!overflow) return {};
    return {first > 0, widthFrom(widths, first) > pageWidth + 1};
}

Arrows arrows(const std::vector<double>& widths, std::size_t first, double pageWidth, bool overflow) {
    Arrows a;
    if (!overflow || widths.empty()) return a;
    if (first > 0) a.leading = first - 1;
    // The target is held at the last card, so a last card wider than the page leads to itself.
    if (widthFrom(widths, first) > pageWidth + 1) a.trailing = std::min(first + 1, widths.size() - 1);
    return a;
}

std::optional<std::vector<HomeWidget>> reorder(const std::vector<HomeWidget>& row,
                                               std::optional<HomeWidget> dragged, HomeWidget target) {
    if (!dragged || *dragged == target) return std::nullopt;
    auto from = std::find(row.begin(), row.end(), *dragged);
    auto to = std::find(row.begin(), row.end(), target);
    if (from == row.end() || to == row.end()) return std::nullopt;
    const auto fromIndex = std::size_t(from - row.begin());
    const auto toIndex = std::size_t(to - row.begin());
    std::vector<HomeWidget> out = row;
    out.erase(out.begin() + long(fromIndex));
    // The target's index was taken before the erase, so the dragged card lands behind a target to
    // its right and before one to its left. In a, b, c, d, dragging a onto c gives b, c, a, d;
    // dragging d onto b gives a, d, b, c.
    out.insert(out.begin() + long(toIndex), *dragged);
    return out;
}

std::vector<HomeWidget> hide(const std::vector<HomeWidget>& row, HomeWidget widget) {
    std::vector<HomeWidget> out;
    for (HomeWidget w : row)
        if (w != widget) out.push_back(w);
    return out;
}

std::string payload(HomeWidget widget) {
    return "vanto-widget:" + std::string(rawValue(widget));
}

std::string gripHelp(HomeWidget widget) {
    return "Drag to move " + std::string(title(widget)) + ". Right-click to change its size.";
}

} // namespace vanto::HomeRow
