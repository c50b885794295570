#pragma once

#include <functional>

#include "Core/Published.h"

namespace vanto {

// The machine going to sleep and waking. Delivered on the main queue.
// Failure: without a session manager to ask, nothing is ever delivered (available() is false).
class SleepEvents {
public:
    virtual ~SleepEvents() = default;
    virtual bool available() const = 0;
    [[nodiscard]] virtual Subscription onWillSleep(std::function<void()> fn) = 0;
    [[nodiscard]] virtual Subscription onDidWake(std::function<void()> fn) = 0;
};

} // namespace vanto
