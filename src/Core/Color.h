#pragma once

namespace vanto {

// A colour in sRGB components from 0 to 1, platform-free so the model can carry calendar and list
// colours. The named colours are the dark-appearance system colours the views use.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    static constexpr Color rgb(int r, int g, int b, double a = 1) { return {r / 255.0, g / 255.0, b / 255.0, a}; }
    static constexpr Color white(double a = 1) { return {1, 1, 1, a}; }
    static constexpr Color black(double a = 1) { return {0, 0, 0, a}; }
    static constexpr Color systemBlue() { return rgb(10, 132, 255); }
    static constexpr Color systemPurple() { return rgb(191, 90, 242); }
    static constexpr Color systemGreen() { return rgb(48, 209, 88); }
    static constexpr Color systemOrange() { return rgb(255, 159, 10); }
    static constexpr Color systemRed() { return rgb(255, 69, 58); }
    static constexpr Color systemYellow() { return rgb(255, 214, 10); }
    static constexpr Color systemPink() { return rgb(255, 55, 95); }
    static constexpr Color systemTeal() { return rgb(100, 210, 255); }
    static constexpr Color systemIndigo() { return rgb(94, 92, 230); }
    static constexpr Color systemGray() { return rgb(152, 152, 157); }
    // The secondary and tertiary text colours of the notch surface.
    static constexpr Color dim() { return white(0.58); }
    static constexpr Color faint() { return white(0.35); }

    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace vanto
