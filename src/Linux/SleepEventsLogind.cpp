/*
 * Turns logind's single PrepareForSleep signal into two listener lists, one notified before sleep
 * and one after waking.
 */
#include "Linux/SleepEventsLogind.h"

#include <QDBusConnection>

namespace vanto {

SleepEventsLogind::SleepEventsLogind() {
    auto bus = QDBusConnection::systemBus();
    m_available = bus.isConnected() && bus.connect("org.freedesktop.login1", "/org/freedesktop/login1",
                                                   "org.freedesktop.login1.Manager", "PrepareForSleep", this,
                                                   SLOT(prepareForSleep(bool)));
}

Subscription SleepEventsLogind::onWillSleep(std::function<void()> fn) {
    return m_sleep.add(std::move(fn));
}
Subscription SleepEventsLogind::onDidWake(std::function<void()> fn) {
    return m_wake.add(std::move(fn));
}

// logind sends true just before the machine sleeps and false once it has woken, so one slot serves
// both lists.
void SleepEventsLogind::prepareForSleep(bool sleeping) {
    (sleeping ? m_sleep : m_wake).notify();
}

} // namespace vanto
