#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Model/Shell/PrefsEnums.h"

namespace vanto {

// The decisions of the home row that need no drawing: when it overflows, which edges fade, where
// the paging arrows lead and how a dragged card reorders the row. Widths are the cards' widths in
// row order; cards stand 10 pt apart.
namespace HomeRow {
constexpr double spacing = 10;
constexpr double cardHeight = 150;

// The width of the cards from `from` to the end with their gaps.
double widthFrom(const std::vector<double>& widths, std::size_t from);
// A row at most one point wider than the page still fits.
bool overflows(double contentWidth, double pageWidth);
// The position of `first` in the row, or 0 when it is none or no longer listed.
std::size_t position(const std::vector<HomeWidget>& row, std::optional<HomeWidget> first);

struct Fade {
    bool leading = false;
    bool trailing = false;
    friend bool operator==(const Fade&, const Fade&) = default;
};
Fade edgeFade(const std::vector<double>& widths, std::size_t first, double pageWidth, bool overflow);

// The entries the arrows scroll to, when they are shown.
struct Arrows {
    std::optional<std::size_t> leading;
    std::optional<std::size_t> trailing;
    friend bool operator==(const Arrows&, const Arrows&) = default;
};
Arrows arrows(const std::vector<double>& widths, std::size_t first, double pageWidth, bool overflow);

// The row after the dragged card entered the target card: the dragged card moves to the target's
// place. None when nothing changes (no drag, the card itself, or either card not listed).
std::optional<std::vector<HomeWidget>> reorder(const std::vector<HomeWidget>& row,
                                               std::optional<HomeWidget> dragged, HomeWidget target);
// The row without any occurrence of the card.
std::vector<HomeWidget> hide(const std::vector<HomeWidget>& row, HomeWidget widget);

// The plain text a dragged card travels as.
std::string payload(HomeWidget widget);
std::string gripHelp(HomeWidget widget);
} // namespace HomeRow

} // namespace vanto
