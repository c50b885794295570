/*
 * Checks the notch rectangle, menu bar height, open and hanging sizes and hover zone that
 * NotchGeometry derives from a display description. Two builders supply the displays, one with a
 * notch and one without, and the tests vary one input at a time around them. The y axis points up,
 * so the top of a 982-point display is y 982 and things hanging from it have smaller values.
 */
#include <gtest/gtest.h>

#include "Core/NotchGeometry.h"

using namespace vanto;

namespace {
// A 14-inch laptop display: 1512 by 982 with a 185-point notch.
ScreenInfo laptop(bool withAux = true) {
    ScreenInfo s{Rect{0, 0, 1512, 982}, Rect{0, 0, 1512, 950}, 32};
    if (withAux) {
        // The side areas leave the notch between them: it starts at 663.5 and ends at 848.5, which
        // is 185 wide.
        s.auxLeft = Rect{0, 950, 663.5, 32};
        s.auxRight = Rect{848.5, 950, 663.5, 32};
    }
    return s;
}

// The gap is what the visible frame lacks at the top; a negative one makes it taller than the
// display.
ScreenInfo external(double width, double height, double gap) {
    return ScreenInfo{Rect{0, 0, width, height}, Rect{0, 0, width, height - gap}, 0};
}
} // namespace

TEST(NotchGeometry, WorkedNumbersOfALaptopDisplay) {
    NotchGeometry g(laptop(), std::nullopt);
    EXPECT_TRUE(g.hasNotch);
    EXPECT_EQ(g.notch, (Rect{663.5, 950, 185, 32}));
    EXPECT_EQ(g.screen, (Rect{0, 0, 1512, 982}));
    EXPECT_EQ(g.menuBarHeight, 32);
    // The notch plus 74 on both sides: 185 + 2 * 74 is 333.
    EXPECT_EQ(g.compactSize(74), (Size{333, 32}));
    EXPECT_EQ(g.openSize({780, 210}), (Size{780, 210}));
    // The limits are the width less 24 and half the height: 1512 - 24 is 1488 and 982 / 2 is 491.
    EXPECT_EQ(g.openSize({5000, 5000}), (Size{1488, 491}));
    EXPECT_EQ(g.hanging({333, 32}), (Rect{589.5, 950, 333, 32}));
    // The margin is added in full on the left and right but by half below: 8 gives 185 + 16 wide
    // and 32 + 4 high. Nothing is added above, where the display ends.
    EXPECT_EQ(g.hotZone(8), (Rect{655.5, 946, 201, 36}));
    EXPECT_EQ(g.hotZone(40), (Rect{623.5, 930, 265, 52}));
    EXPECT_EQ(g.hotZone(0), (Rect{663.5, 950, 185, 32}));
}

TEST(NotchGeometry, NotchWidthFallsBackWhenSideAreasDontTell) {
    auto touching = laptop();
    // Leaves a width of zero between the side areas; the overlapping case below gives 600 - 663.5,
    // a negative one. Both must fall back to 185, centred.
    touching.auxRight->x = touching.auxLeft->maxX();
    auto overlapping = laptop();
    overlapping.auxRight->x = 600;
    auto leftOnly = laptop();
    leftOnly.auxRight.reset();
    auto rightOnly = laptop();
    rightOnly.auxLeft.reset();
    auto offCentre = laptop(false);
    offCentre.frame.x = 100; // a display to the right of another one
    offCentre.visibleFrame.x = 100;
    for (const auto& s : {laptop(false), touching, overlapping, leftOnly, rightOnly}) {
        NotchGeometry g(s, std::nullopt);
        EXPECT_EQ(g.notch, (Rect{663.5, 950, 185, 32}));
    }
    EXPECT_EQ(NotchGeometry(offCentre, std::nullopt).notch, (Rect{763.5, 950, 185, 32}));
}

TEST(NotchGeometry, IslandIsIgnoredOnANotchAndMenuBarIsAtLeastTheNotch) {
    auto s = laptop();
    s.visibleFrame = s.frame; // the visible frame reaching the top
    NotchGeometry g(s, Size{300, 50});
    EXPECT_EQ(g.notch, (Rect{663.5, 950, 185, 32}));
    // The visible frame leaves no gap here, so the 32 comes from the notch's own height.
    EXPECT_EQ(g.menuBarHeight, 32);
}

TEST(NotchGeometry, IslandOnADisplayWithoutNotch) {
    NotchGeometry compact(external(1920, 1080, 24), std::nullopt);
    EXPECT_FALSE(compact.hasNotch);
    // With no island size given, the width is 186 and the height that of the menu bar: (1920 -
    // 186) / 2 is 867 and 1080 - 24 is 1056.
    EXPECT_EQ(compact.notch, (Rect{867, 1056, 186, 24}));
    EXPECT_EQ(compact.menuBarHeight, 24);

    NotchGeometry same(external(1920, 1080, 24), Size{185, 32});
    EXPECT_EQ(same.notch, (Rect{867.5, 1048, 185, 32}));
    EXPECT_EQ(same.menuBarHeight, 24);

    // An island lower than the menu bar is raised to its height, here from 20 to 24.
    EXPECT_EQ(NotchGeometry(external(1920, 1080, 24), Size{185, 20}).notch.size(), (Size{185, 24}));
}

// Gaps of 18 and 25 are taken as they are, 40 is cut to 32, and those below 18, even a negative
// one, give 24. The island takes the same height and stays at the top edge.
TEST(NotchGeometry, MenuBarHeightOfADisplayWithoutNotch) {
    struct Case {
        double gap;
        double height;
    } cases[] = {{0, 24}, {17, 24}, {18, 18}, {25, 25}, {40, 32}, {-10, 24}};
    for (auto c : cases) {
        NotchGeometry g(external(1920, 1080, c.gap), std::nullopt);
        EXPECT_EQ(g.menuBarHeight, c.height) << c.gap;
        EXPECT_EQ(g.notch.height, c.height) << c.gap;
        EXPECT_EQ(g.notch.maxY(), 1080) << c.gap;
    }
}

TEST(NotchGeometry, OpenSizeStaysInsideTheDisplay) {
    EXPECT_EQ(NotchGeometry(external(1280, 800, 24), std::nullopt).openSize({780, 210}), (Size{780, 210}));
    // Too narrow for 780, so the width becomes 500 - 24; in the next case the height is halved
    // from 300 to 150.
    EXPECT_EQ(NotchGeometry(external(500, 800, 24), std::nullopt).openSize({780, 210}), (Size{476, 210}));
    EXPECT_EQ(NotchGeometry(external(1280, 300, 24), std::nullopt).openSize({780, 210}), (Size{780, 150}));
}
