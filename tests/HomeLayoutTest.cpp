/*
 * Fixes the pixel widths of the home cards and of a whole row. A card's base width is scaled by
 * the size stored in the preferences, the AI card's base also depends on tools and accounts, and a
 * row adds up its cards and the gaps between them.
 */
#include <gtest/gtest.h>

#include "Model/Notch/HomeLayout.h"
#include "fakes/FakeDefaultsStore.h"

using namespace vanto;
using W = HomeWidget;

namespace {
struct Fixture {
    // Declared before prefs, which is built from it: members are initialised in order of
    // declaration.
    test::FakeDefaultsStore store;
    Prefs prefs{store, [] { return Prefs::ToolsOnMachine{}; }};
};
} // namespace

TEST(HomeLayout, CardWidthsBySize) {
    struct Case {
        W widget;
        std::vector<AITool> tools;
        std::size_t accounts;
        // Small and large come out as 0.78 and 1.3 times medium, rounded: media is 290, so 226.2
        // gives 226 and 377 stays.
        double small, medium, large;
    } cases[] = {
        {W::media, {}, 0, 226, 290, 377},
        {W::calendar, {}, 0, 184, 236, 307},
        {W::tasks, {}, 0, 195, 250, 325},
        {W::ai, {AITool::claude}, 1, 164, 210, 273},
        {W::ai, {AITool::claude}, 2, 257, 330, 429},
        {W::ai, {AITool::claude, AITool::codex}, 2, 386, 495, 644},
        {W::ai, {AITool::claude, AITool::codex}, 4, 644, 825, 1073},
        {W::battery, {}, 0, 125, 160, 208},
        {W::timer, {}, 0, 137, 176, 229},
        {W::awake, {}, 0, 167, 214, 278},
        {W::mirror, {}, 0, 109, 140, 182},
    };
    for (const auto& c : cases) {
        // A fresh store for each case, so no size or tool choice carries over to the next.
        Fixture f;
        f.prefs.aiTools = c.tools;
        const double want[] = {c.small, c.medium, c.large};
        for (WidgetSize s : allCases<WidgetSize>()) {
            f.prefs.setSize(c.widget, s);
            // The size serves as an index, so the enum's order must match the order of want.
            EXPECT_EQ(HomeLayout::cardWidth(c.widget, f.prefs, c.accounts), want[int(s)])
                << rawValue(c.widget) << " " << c.accounts << " " << rawValue(s);
        }
    }
}

TEST(HomeLayout, AIColumns) {
    using T = std::vector<AITool>;
    EXPECT_EQ(HomeLayout::aiColumns(T{AITool::claude}, 0), 1) << "a tracked Claude keeps one column";
    EXPECT_EQ(HomeLayout::aiColumns(T{AITool::codex}, 5), 1);
    // Two Claude accounts and one column for Codex make 3; Codex takes one column however many
    // accounts there are.
    EXPECT_EQ(HomeLayout::aiColumns(T{AITool::claude, AITool::codex}, 2), 3);
    EXPECT_EQ(HomeLayout::aiColumns(T{}, 3), 0);
    Fixture f;
    f.prefs.aiTools = T{};
    // With no tools there are no columns, yet the width does not fall below 210. Three columns at
    // 165 give the 495 below.
    EXPECT_EQ(HomeLayout::baseWidth(W::ai, f.prefs, 3), 210);
    f.prefs.aiTools = T{AITool::claude, AITool::codex};
    EXPECT_EQ(HomeLayout::baseWidth(W::ai, f.prefs, 2), 495);
}

TEST(HomeLayout, RowWidths) {
    Fixture f;
    EXPECT_EQ(HomeLayout::contentWidth({}, f.prefs, 0), 300);
    EXPECT_EQ(HomeLayout::contentWidth({W::timer}, f.prefs, 0), 176);
    EXPECT_EQ(HomeLayout::contentWidth(Prefs::defaultWidgets(), f.prefs, 0), 1376);
    // The medium widths add up to 1536, and six gaps of 10 between seven cards make 1596.
    EXPECT_EQ(HomeLayout::contentWidth(
                  {W::media, W::calendar, W::tasks, W::ai, W::battery, W::timer, W::awake}, f.prefs, 1),
              1596);
    f.prefs.setSize(W::mirror, WidgetSize::small);
    EXPECT_EQ(HomeLayout::contentWidth({W::mirror, W::mirror}, f.prefs, 0), 109 + 109 + 10)
        << "counted twice";
}
