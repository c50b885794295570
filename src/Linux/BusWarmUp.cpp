#include "Linux/BusWarmUp.h"

#include <QDBusConnection>
#include <thread>

namespace vanto {

void warmUpBuses() {
    // Detached: the main thread never waits for it. Qt's bus connections are thread-safe, and a
    // main-thread caller that comes first simply shares the handshake under way.
    std::thread([] {
        (void)QDBusConnection::sessionBus();
        (void)QDBusConnection::systemBus();
    }).detach();
}

} // namespace vanto
