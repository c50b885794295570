#pragma once

#include <QAbstractNativeEventFilter>
#include <chrono>
#include <cstdint>
#include <map>
#include <vector>

#include "Ports/KeyTap.h"

struct xcb_connection_t;

namespace vanto {

// The media keys on X11: passive grabs of the keys on the root window, through the application's
// own X connection, with the Num Lock and Caps Lock variants of every combination taken, and raw
// XInput 2 key events to notice brightness keys the desktop handles. Only on an X11 session.
class KeyTapXcb final : public KeyTap, public QAbstractNativeEventFilter {
public:
    KeyTapXcb();
    ~KeyTapXcb() override;

    bool available() const override;
    bool install(Takes takes, Handler handler) override;
    void uninstall() override;
    bool watchBrightnessKeys(std::function<void()> fn) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // When the last taken key event came in (for measuring how long the way to the screen is).
    std::chrono::steady_clock::time_point lastKeyAt() const { return m_lastKeyAt; }

private:
    struct Grab {
        std::uint8_t code;
        std::uint16_t mods;
    };
    std::vector<std::uint8_t> keycodes(std::uint32_t keysym) const;
    std::uint16_t numLockMask() const;
    void ungrab(const std::vector<Grab>& grabs);
    void ensureFilter();

    xcb_connection_t* m_conn = nullptr;
    std::uint32_t m_root = 0;
    bool m_filtering = false;
    std::vector<Grab> m_grabs;
    std::map<std::uint8_t, Key> m_taken;
    Handler m_handler;
    std::uint8_t m_xiOpcode = 0;
    std::vector<std::uint8_t> m_brightnessCodes;
    std::function<void()> m_onBrightnessKey;
    std::chrono::steady_clock::time_point m_lastKeyAt{};
};

} // namespace vanto
