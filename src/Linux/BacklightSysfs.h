#pragma once

#include <QDBusConnection>
#include <QObject>
#include <memory>
#include <optional>
#include <string>

#include "Ports/Backlight.h"

namespace vanto {

// The built-in panel's backlight from the kernel's backlight class (normally /sys/class/backlight),
// read from its files and set through the login manager's SetBrightness on the system bus, which
// lets the user of the active session change it without further rights. Without a login manager
// on the bus, brightness can be read but not set.
class BacklightSysfs final : public Backlight {
public:
    explicit BacklightSysfs(std::string root = "/sys/class/backlight",
                            QDBusConnection bus = QDBusConnection::systemBus());
    ~BacklightSysfs() override;

    bool canRead() const override;
    bool canSet() const override;
    std::optional<DisplayId> builtInDisplay() override;
    std::optional<float> brightness(DisplayId display) override;
    bool setBrightness(DisplayId display, float level) override;

    // The device that drives the panel: firmware before platform before raw interfaces, then by name.
    std::optional<std::string> device() const;

    // The raw level asked for: with a coarse scale a small step could round back to the current level
    // and the key would never move it, so it moves at least one unit the way the request goes.
    static long long rawTarget(float level, long long current, long long max);

private:
    std::optional<long long> readValue(const std::string& dev, const char* file) const;

    std::string m_root;
    QDBusConnection m_bus;
    mutable std::optional<bool> m_canSet;
    std::optional<float> m_pending; // a level asked for and not yet answered, so fast key presses add up
    std::unique_ptr<QObject> m_context;
};

} // namespace vanto
