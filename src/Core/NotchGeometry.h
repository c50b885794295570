#pragma once

#include <optional>

#include "Core/Geometry.h"

namespace vanto {

// The facts about one display that place the notch.
struct ScreenInfo {
    Rect frame;
    Rect visibleFrame;   // the frame less the menu bar and the dock
    double safeTop = 0;  // above 0 exactly on a display with a camera notch: the notch's height
    std::optional<Rect> auxLeft;   // the usable top area left of the notch
    std::optional<Rect> auxRight;  // the usable top area right of the notch

    ScreenInfo() = default;
    ScreenInfo(Rect frame, Rect visibleFrame, double safeTop, std::optional<Rect> auxLeft = std::nullopt,
               std::optional<Rect> auxRight = std::nullopt)
        : frame(frame), visibleFrame(visibleFrame), safeTop(safeTop), auxLeft(auxLeft), auxRight(auxRight) {}
    friend bool operator==(const ScreenInfo&, const ScreenInfo&) = default;
};

// Where the notch (or the island drawn in its place) sits, and the sizes derived from it.
struct NotchGeometry {
    static constexpr double islandWidth = 186;        // the compact island
    static constexpr double fallbackNotchWidth = 185; // a notch whose side areas don't tell its width

    bool hasNotch = false;
    Rect notch;
    Rect screen;
    double menuBarHeight = 0;

    NotchGeometry() = default;
    // `island` is the size to draw on a display without a notch; none gives the compact island.
    NotchGeometry(const ScreenInfo& s, std::optional<Size> island);

    // The notch widened by `side` on each side.
    Size compactSize(double side) const;
    // The open panel's preferred size limited to the display.
    Size openSize(Size preferred) const;
    // A rectangle of the size centred on the notch, hanging from the display's top edge.
    Rect hanging(Size size) const;
    // Where the pointer counts as at the notch: `padding` beside it, half of it below, up to the top.
    Rect hotZone(double padding) const;

    friend bool operator==(const NotchGeometry&, const NotchGeometry&) = default;
};

} // namespace vanto
