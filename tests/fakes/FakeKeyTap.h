#pragma once

#include <functional>

#include "Ports/KeyTap.h"

namespace vanto::test {

// A key tap the test presses keys into. press() answers whether the key was taken, as the system
// would decide from what install() was told.
class FakeKeyTap final : public KeyTap {
public:
    ~FakeKeyTap() override;
    bool trusted = true;    // available()
    bool canInstall = true; // false: another program holds the keys
    bool canWatch = true;
    int installs = 0;
    int uninstalls = 0;

    bool available() const override { return trusted; }
    bool install(Takes takes, Handler handler) override {
        if (!trusted || !canInstall) return false;
        ++installs;
        m_takes = std::move(takes);
        m_handler = std::move(handler);
        return true;
    }
    void uninstall() override {
        ++uninstalls;
        m_takes = nullptr;
        m_handler = nullptr;
    }
    bool watchBrightnessKeys(std::function<void()> fn) override {
        if (!canWatch) return false;
        m_watch = std::move(fn);
        return true;
    }

    bool installed() const { return static_cast<bool>(m_handler); }
    // A key event; true when it was taken (and handed to the handler), false when it went to the system.
    bool press(Key key, bool down = true, Modifiers flags = {}) {
        if (m_watch && (key == Key::brightnessUp || key == Key::brightnessDown)) m_watch();
        if (!m_handler || !m_takes(key, flags)) return false;
        m_handler(key, down, flags);
        return true;
    }
    // A brightness key the system handled (nothing taken).
    void systemBrightnessKey() {
        if (m_watch) m_watch();
    }

private:
    Takes m_takes;
    Handler m_handler;
    std::function<void()> m_watch;
};

} // namespace vanto::test
