#pragma once

#include "Core/Color.h"

namespace vanto {

// The colours the views draw with: the dark-appearance system colours and the text tones of the
// notch surface. Blue and purple are the model's own (Core/Color.h), so a calendar without a colour
// looks as one the views colour themselves.
namespace Palette {
constexpr Color systemBlue() { return Color::systemBlue(); }
constexpr Color systemPurple() { return Color::systemPurple(); }
constexpr Color systemGreen() { return Color::rgb(48, 209, 88); }
constexpr Color systemOrange() { return Color::rgb(255, 159, 10); }
constexpr Color systemRed() { return Color::rgb(255, 69, 58); }
constexpr Color systemYellow() { return Color::rgb(255, 214, 10); }
constexpr Color systemPink() { return Color::rgb(255, 55, 95); }
constexpr Color systemTeal() { return Color::rgb(100, 210, 255); }
constexpr Color systemIndigo() { return Color::rgb(94, 92, 230); }
// The secondary and tertiary text colours of the notch surface.
constexpr Color dim() { return Color::white(0.58); }
constexpr Color faint() { return Color::white(0.35); }
} // namespace Palette

} // namespace vanto
