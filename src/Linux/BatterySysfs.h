#pragma once

#include <QObject>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Ports/PowerSources.h"

class QSocketNotifier;
class QTimer;

namespace vanto {

// Power sources from the kernel's power-supply class (normally /sys/class/power_supply; tests pass a
// fixture folder). Only system batteries count: one whose scope is "Device" belongs to a mouse or a
// headset. Change notices come from the kernel's uevent socket; low-power mode is the power-saver
// profile of the power-profiles daemon on the system bus, false without one.
class BatterySysfs final : public QObject, public PowerSources {
    Q_OBJECT
public:
    explicit BatterySysfs(std::string root = "/sys/class/power_supply");
    ~BatterySysfs() override;

    bool available() const override;
    std::optional<std::vector<std::optional<Description>>> copy() override;
    bool lowPowerMode() override;
    bool watchSources(std::function<void()> fn) override;
    bool watchLowPowerMode(std::function<void()> fn) override;

    // Whether a uevent message (NUL-separated "key=value" fields after the header) is about a power supply.
    static bool isPowerSupplyEvent(std::string_view message);

    // Some batteries send no uevent when only their charge moves, so the sources are also re-read
    // at this interval while they are watched (an unchanged reading publishes nothing).
    static constexpr int kRereadSeconds = 60;

private Q_SLOTS:
    void profilesChanged(const QString& interface, const QVariantMap& changed,
                         const QStringList& invalidated);

private:
    void readSocket();
    void notifySoon();
    void askProfile();

    std::string m_root;
    int m_socket = -1;
    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_reread = nullptr;
    bool m_pending = false;
    std::function<void()> m_onSources;
    std::function<void()> m_onLowPower;
    std::optional<bool> m_lowPower;
    bool m_askedProfile = false;
};

} // namespace vanto
