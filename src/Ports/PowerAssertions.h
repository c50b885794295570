#pragma once

#include <cstdint>
#include <string>

namespace vanto {

// Named holds that keep the machine, or its screen, from going to sleep while idle.
// Failure: create() returns 0 (no service on the bus, the request refused or timed out); nothing
// is held then and the caller may simply try again later.
class PowerAssertions {
public:
    enum class Type {
        preventUserIdleSystemSleep,  // the machine stays awake while the user is idle
        preventUserIdleDisplaySleep, // the screen stays on and unlocked while the user is idle
    };

    virtual ~PowerAssertions() = default;

    // Whether anything on this machine can take holds of some type at all.
    virtual bool available() const = 0;
    // Whether holds of this type can be taken at all here (a service for them is present); a hold
    // may still fail now and then when this is true.
    virtual bool canHold(Type type) const = 0;
    // Takes a hold; returns its id, never 0 on success, 0 on failure.
    virtual std::uint32_t create(Type type, const std::string& name) = 0;
    // Gives a hold back. Unknown ids and 0 are ignored.
    virtual void release(std::uint32_t id) = 0;
};

} // namespace vanto
