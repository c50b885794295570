#pragma once

#include <cstddef>
#include <vector>

#include "Model/Shell/Prefs.h"

namespace vanto {

// How wide the home row's cards are and how wide a row of them is, in points. The AI card grows
// with its columns: one per shown Claude account (at least one while Claude is tracked), one for
// Codex; callers pass the number of shown Claude accounts from the AI usage store.
namespace HomeLayout {

constexpr double kGap = 10;
constexpr double kEmptyRowWidth = 300;

// The AI card's columns for the tracked tools.
int aiColumns(const std::vector<AITool>& tools, std::size_t shownClaudeAccounts);
// A card's width at medium size.
double baseWidth(HomeWidget widget, const Prefs& prefs, std::size_t shownClaudeAccounts);
// A card's width at the size stored for it, rounded to whole points, halves away from zero.
double cardWidth(HomeWidget widget, const Prefs& prefs, std::size_t shownClaudeAccounts);
// The row of the given cards in order with the gaps between them; 300 for no cards.
double contentWidth(const std::vector<HomeWidget>& widgets, const Prefs& prefs,
                    std::size_t shownClaudeAccounts);

} // namespace HomeLayout
} // namespace vanto
