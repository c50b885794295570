#pragma once

#include <functional>

#include "Core/Published.h"

namespace vanto {

// The camera and its capture session. Failure: no camera, or one whose input cannot be used,
// answers false from configure(); a session that stops by itself is reported through onStopped.
class Camera {
public:
    enum class Authorization { notDetermined, restricted, denied, authorized, other };

    virtual ~Camera() = default;
    virtual Authorization authorization() = 0;
    // The answer may arrive on any thread.
    virtual void requestAccess(std::function<void(bool granted)> done) = 0;
    virtual bool hasDefaultDevice() = 0;
    // Sets the session up with the default camera at a medium size. Main thread.
    virtual bool configure() = 0;
    // Safe from any thread: the mirror asks it on its worker.
    virtual bool isRunning() = 0;
    // May block: call them off the main thread, one at a time.
    virtual void startRunning() = 0;
    virtual void stopRunning() = 0;
    // The session stopped by itself or failed while running; delivered on the main queue.
    [[nodiscard]] virtual Subscription onStopped(std::function<void()> fn) = 0;
};

} // namespace vanto
