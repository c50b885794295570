#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <map>

#include "Ports/PowerAssertions.h"

namespace vanto {

// Idle holds through logind on the system bus (a lock held as an open file descriptor) and screen
// holds through org.freedesktop.ScreenSaver on the session bus (a cookie given back on release).
class PowerAssertionsDBus final : public PowerAssertions {
public:
    PowerAssertionsDBus();
    PowerAssertionsDBus(QDBusConnection systemBus, QDBusConnection sessionBus);
    ~PowerAssertionsDBus() override;

    bool available() const override;
    bool canHold(Type type) const override;
    std::uint32_t create(Type type, const std::string& name) override;
    void release(std::uint32_t id) override;

private:
    struct Hold {
        Type type;
        QDBusUnixFileDescriptor lock; // logind: closing it ends the lock
        quint32 cookie = 0;           // ScreenSaver
    };
    std::uint32_t createIdleLock(const std::string& name);
    std::uint32_t createScreenHold(const std::string& name);
    std::uint32_t keep(Hold hold);

    QDBusConnection m_system;
    QDBusConnection m_session;
    std::map<std::uint32_t, Hold> m_holds;
    std::uint32_t m_nextId = 1;
};

} // namespace vanto
