#pragma once

#include <functional>

namespace vanto {

// A global hot key, Ctrl+Alt+N (the Control-Option-N of the notch). Failure: off an X11 session
// available() is false; a combination another program holds cannot be registered (false).
class HotKeys {
public:
    virtual ~HotKeys() = default;
    virtual bool available() const = 0;
    // Registers the combination; each press calls fn on the main thread. Replaces an earlier one.
    virtual bool registerToggle(std::function<void()> fn) = 0;
    virtual void unregister() = 0;
    virtual bool isRegistered() const = 0;
};

} // namespace vanto
