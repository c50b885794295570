#pragma once

#include <cstdint>
#include <functional>

#include "Core/Geometry.h"

namespace vanto {

// The pointer events the notch follows, anywhere on the desktop.
enum class PointerEvent { leftDown, leftUp, rightDown, moved, leftDragged };

// Watches the pointer across the whole desktop and counts drags of content (files, text, items)
// started by any application. Failure: where the windowing system hides the global pointer
// (Wayland, no display) available() is false, start() answers false and no event ever arrives;
// location() then still answers what little is known.
class PointerMonitor {
public:
    virtual ~PointerMonitor() = default;

    virtual bool available() const = 0;

    // `global` is false for events that reach one of this application's own windows that take input.
    using Handler = std::function<void(PointerEvent, bool global)>;
    // Delivers events on the main thread from now on. False when nothing will be delivered.
    virtual bool start(Handler handler) = 0;

    // The pointer location now, y growing upward.
    virtual Point location() const = 0;
    // Some mouse button is held down now.
    virtual bool anyButtonPressed() const = 0;
    // Moves each time a drag of content begins anywhere.
    virtual std::uint64_t dragChangeCount() const = 0;
};

} // namespace vanto
