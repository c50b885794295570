#pragma once

#include <cstdint>
#include <optional>

namespace vanto {

// The brightness of the machine's built-in display.
class Backlight {
public:
    using DisplayId = std::uint32_t;
    virtual ~Backlight() = default;

    // Whether brightness can be read at all; false (no backlight device) leaves brightness untouched
    // and unreported, and every read fails.
    virtual bool canRead() const = 0;
    // Whether brightness can be set; false (no system service to ask) makes setBrightness() fail.
    virtual bool canSet() const = 0;

    // The built-in display, nothing on a machine without one (a desktop).
    virtual std::optional<DisplayId> builtInDisplay() = 0;
    // 0 to 1; nothing when the read fails.
    virtual std::optional<float> brightness(DisplayId display) = 0;
    // Asks for a level from 0 to 1. False when the request could not be made.
    virtual bool setBrightness(DisplayId display, float level) = 0;
};

} // namespace vanto
