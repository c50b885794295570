#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Core/NotchGeometry.h"

namespace vanto {

// One display as the notch surface sees it, in the y-up screen space.
struct ScreenDesc {
    std::uint32_t displayID = 0; // 0 when the platform gives the display no number
    ScreenInfo info;
    std::string name;
    friend bool operator==(const ScreenDesc&, const ScreenDesc&) = default;
};

// The displays and the system events that move them: changes of the display set, wake from sleep,
// a switch of the active workspace. Failure: an unavailable backend lists no displays and never
// calls a handler; wake alone is missing where canSeeWake() is false.
class Screens {
public:
    virtual ~Screens() = default;

    virtual bool available() const = 0;
    virtual bool canSeeWake() const = 0;

    // In the platform's order: the first display carries the menu bar.
    virtual std::vector<ScreenDesc> screens() const = 0;
    // The display holding the keyboard focus, by its place in screens(); none when it can't be told.
    virtual std::optional<std::size_t> mainIndex() const = 0;

    // Called on the main thread. A burst of display changes arrives as one call.
    std::function<void()> onChange;
    std::function<void()> onWake;
    std::function<void()> onSpaceChange;
};

} // namespace vanto
