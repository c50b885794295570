/*
 * Computes how wide each home card is and how wide a row of them becomes. A medium width from
 * baseWidthPoints() is multiplied by the percentage of the card's stored size, in whole numbers,
 * and rounded once. contentWidth() adds up these rounded widths, so the row matches its cards
 * exactly.
 */
#include "Model/Notch/HomeLayout.h"

#include <algorithm>

namespace vanto::HomeLayout {

namespace {

// Whole points: every base width is a whole number, so widths are computed exactly.
long baseWidthPoints(HomeWidget widget, const Prefs& prefs, std::size_t shownClaudeAccounts) {
    switch (widget) {
    case HomeWidget::media:
        return 290;
    case HomeWidget::calendar:
        return 236;
    case HomeWidget::tasks:
        return 250;
    case HomeWidget::ai: {
        const int n = aiColumns(prefs.aiTools(), shownClaudeAccounts);
        // One column or none takes 210 points; from two on each takes 165, so two make 330.
        return n <= 1 ? 210 : 165L * n;
    }
    case HomeWidget::battery:
        return 160;
    case HomeWidget::timer:
        return 176;
    case HomeWidget::awake:
        return 214;
    case HomeWidget::mirror:
        return 140;
    }
    return 0;
}

long scalePercent(WidgetSize s) {
    switch (s) {
    case WidgetSize::small:
        return 78;
    case WidgetSize::medium:
        return 100;
    case WidgetSize::large:
        return 130;
    }
    return 100;
}

} // namespace

int aiColumns(const std::vector<AITool>& tools, std::size_t shownClaudeAccounts) {
    auto has = [&](AITool t) { return std::find(tools.begin(), tools.end(), t) != tools.end(); };
    std::size_t n = 0;
    // Claude with no shown account still takes one column, so with Codex beside it there are two.
    if (has(AITool::claude)) n += std::max<std::size_t>(shownClaudeAccounts, 1);
    if (has(AITool::codex)) n += 1;
    // The cap keeps the count well within int whatever number of accounts is passed.
    return static_cast<int>(std::min<std::size_t>(n, 1000));
}

double baseWidth(HomeWidget widget, const Prefs& prefs, std::size_t shownClaudeAccounts) {
    return static_cast<double>(baseWidthPoints(widget, prefs, shownClaudeAccounts));
}

double cardWidth(HomeWidget widget, const Prefs& prefs, std::size_t shownClaudeAccounts) {
    const long hundredths =
        baseWidthPoints(widget, prefs, shownClaudeAccounts) * scalePercent(prefs.size(widget));
    // A large AI card with three columns is 495 * 130 = 64350 hundredths, which gives 644.
    return static_cast<double>((hundredths + 50) / 100); // widths are positive: +50 rounds halves up
}

double contentWidth(const std::vector<HomeWidget>& widgets, const Prefs& prefs,
                    std::size_t shownClaudeAccounts) {
    if (widgets.empty()) return kEmptyRowWidth;
    double sum = 0;
    for (HomeWidget w : widgets)
        sum += cardWidth(w, prefs, shownClaudeAccounts);
    // Three cards have two gaps. The early return for an empty row also keeps the unsigned size()
    // - 1 from wrapping around.
    return sum + kGap * static_cast<double>(widgets.size() - 1);
}

} // namespace vanto::HomeLayout
