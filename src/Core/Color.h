#pragma once

namespace vanto {

// A colour in sRGB components from 0 to 1, platform-free so the model can carry calendar and list
// colours. The views' palette is theirs (UI/Controls/Palette.h); named here are only the colours the
// model itself gives: blue to a calendar or list without a colour of its own, purple to the demo
// meeting's calendar.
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

    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace vanto

namespace vanto {

// Hue, saturation and brightness, each 0 to 1.
struct HSB {
    double hue = 0;
    double saturation = 0;
    double brightness = 0;
};

inline HSB toHSB(const Color& c) {
    const double mx = c.red > c.green ? (c.red > c.blue ? c.red : c.blue) : (c.green > c.blue ? c.green : c.blue);
    const double mn = c.red < c.green ? (c.red < c.blue ? c.red : c.blue) : (c.green < c.blue ? c.green : c.blue);
    const double delta = mx - mn;
    HSB out;
    out.brightness = mx;
    out.saturation = mx > 0 ? delta / mx : 0;
    if (delta > 0) {
        double h;
        if (mx == c.red) h = (c.green - c.blue) / delta;
        else if (mx == c.green) h = 2 + (c.blue - c.red) / delta;
        else h = 4 + (c.red - c.green) / delta;
        h /= 6;
        if (h < 0) h += 1;
        out.hue = h;
    }
    return out;
}

inline Color fromHSB(const HSB& v, double alpha = 1) {
    const double h = (v.hue - static_cast<int>(v.hue)) * 6;
    const int i = static_cast<int>(h) % 6;
    const double f = h - static_cast<int>(h);
    const double p = v.brightness * (1 - v.saturation);
    const double q = v.brightness * (1 - v.saturation * f);
    const double t = v.brightness * (1 - v.saturation * (1 - f));
    const double b = v.brightness;
    switch (i) {
    case 0: return {b, t, p, alpha};
    case 1: return {q, b, p, alpha};
    case 2: return {p, b, t, alpha};
    case 3: return {p, q, b, alpha};
    case 4: return {t, p, b, alpha};
    default: return {b, p, q, alpha};
    }
}

} // namespace vanto
