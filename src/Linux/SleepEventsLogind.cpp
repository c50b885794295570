#include "Linux/SleepEventsLogind.h"

#include <QDBusConnection>

namespace vanto {

SleepEventsLogind::SleepEventsLogind() {
    auto bus = QDBusConnection::systemBus();
    m_available = bus.isConnected() && bus.connect("org.freedesktop.login1", "/org/freedesktop/login1",
                                                   "org.freedesktop.login1.Manager", "PrepareForSleep", this,
                                                   SLOT(prepareForSleep(bool)));
}

Subscription SleepEventsLogind::add(std::map<int, std::function<void()>>& list, std::function<void()> fn) {
    const int id = m_next++;
    list[id] = std::move(fn);
    std::weak_ptr<bool> weak = m_alive;
    return Subscription([weak, &list, id] {
        if (weak.lock()) list.erase(id);
    });
}

Subscription SleepEventsLogind::onWillSleep(std::function<void()> fn) {
    return add(m_sleep, std::move(fn));
}
Subscription SleepEventsLogind::onDidWake(std::function<void()> fn) {
    return add(m_wake, std::move(fn));
}

void SleepEventsLogind::prepareForSleep(bool sleeping) {
    const auto copy = sleeping ? m_sleep : m_wake;
    for (const auto& [id, fn] : copy)
        fn();
}

} // namespace vanto
