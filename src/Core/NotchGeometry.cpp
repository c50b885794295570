/*
 * The constructor places the notch, a real one when safeTop is positive and otherwise an island at
 * the top centre, and the methods derive their sizes and rectangles from it. Y grows upwards, so
 * maxY() is the top edge.
 */
#include "Core/NotchGeometry.h"

#include <algorithm>

namespace vanto {

NotchGeometry::NotchGeometry(const ScreenInfo& s, std::optional<Size> island) {
    const double gap = s.frame.maxY() - s.visibleFrame.maxY();
    const double m = gap > 0 ? gap : 0;
    screen = s.frame;
    if (s.safeTop > 0) {
        hasNotch = true;
        double width = fallbackNotchWidth;
        double centre = s.frame.midX();
        // The notch is the space between the two areas: a left one ending at 660 and a right one
        // starting at 850 give width 190, centre 755. Otherwise the fallback width is centred.
        if (s.auxLeft && s.auxRight && s.auxRight->minX() > s.auxLeft->maxX()) {
            width = s.auxRight->minX() - s.auxLeft->maxX();
            centre = (s.auxLeft->maxX() + s.auxRight->minX()) * 0.5;
        }
        notch = Rect{centre - 0.5 * width, s.frame.maxY() - s.safeTop, width, s.safeTop};
        menuBarHeight = std::max(s.safeTop, m);
        return;
    }
    hasNotch = false;
    // A gap of 10 gives 24, 25 stays 25, and 40 is cut to 32.
    const double v = m >= 18 ? std::min(m, 32.0) : 24.0;
    double width = islandWidth;
    double height = v;
    if (island) {
        width = island->width;
        height = std::max(island->height, v);
    }
    notch = Rect{s.frame.midX() - 0.5 * width, s.frame.maxY() - height, width, height};
    menuBarHeight = v;
}

Size NotchGeometry::compactSize(double side) const { return {notch.width + 2 * side, notch.height}; }

Size NotchGeometry::openSize(Size preferred) const {
    return {std::min(preferred.width, screen.width - 24), std::min(preferred.height, screen.height * 0.5)};
}

Rect NotchGeometry::hanging(Size size) const {
    return {notch.midX() - 0.5 * size.width, screen.maxY() - size.height, size.width, size.height};
}

Rect NotchGeometry::hotZone(double padding) const {
    // The bottom drops by half the padding and the height grows by as much, so the top stays on
    // the screen edge.
    return {notch.minX() - padding, notch.minY() - 0.5 * padding, notch.width + 2 * padding,
            screen.maxY() - notch.minY() + 0.5 * padding};
}

} // namespace vanto
