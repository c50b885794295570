#pragma once

#include <functional>

#include "Ports/HotKeys.h"

namespace vanto::test {

// A hot key the test presses itself; it can be made unavailable or taken by another program.
class FakeHotKeys final : public HotKeys {
public:
    bool available() const override { return isAvailable; }
    bool registerToggle(std::function<void()> fn) override {
        unregister();
        ++registrations;
        if (!isAvailable || takenElsewhere) return false;
        m_fn = std::move(fn);
        return true;
    }
    void unregister() override { m_fn = nullptr; }
    bool isRegistered() const override { return static_cast<bool>(m_fn); }

    // The combination pressed: what the backend does, on the main thread.
    void press() {
        if (m_fn) m_fn();
    }

    bool isAvailable = true;
    bool takenElsewhere = false;
    int registrations = 0;

private:
    std::function<void()> m_fn;
};

} // namespace vanto::test
