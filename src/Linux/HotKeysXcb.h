#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <vector>

#include "Ports/HotKeys.h"

struct xcb_connection_t;

namespace vanto {

// Ctrl+Alt+N grabbed on the root window through the application's X connection, with the Num Lock
// and Caps Lock variants, so it works whatever those locks say.
class HotKeysXcb final : public HotKeys, public QAbstractNativeEventFilter {
public:
    HotKeysXcb();
    ~HotKeysXcb() override;
    bool available() const override { return m_conn != nullptr; }
    bool registerToggle(std::function<void()> fn) override;
    void unregister() override;
    bool isRegistered() const override { return !m_grabbed.empty(); }
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    xcb_connection_t* m_conn = nullptr;
    std::uint32_t m_root = 0;
    std::uint8_t m_code = 0;
    std::uint16_t m_mods = 0;
    std::vector<std::uint16_t> m_grabbed;
    std::function<void()> m_fn;
    bool m_filtering = false;
    bool m_held = false;
    std::uint32_t m_releasedAt = 0;
};

} // namespace vanto
