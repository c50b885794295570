#pragma once

namespace vanto {

// Connecting to a message bus is a handshake with the bus daemon (authentication and Hello),
// which Qt makes on the thread that first asks for the bus, waiting for the answers. Started here
// on a thread of its own, the handshakes of the session and the system bus run while the main
// thread reads the settings and loads the fonts; the services then find the buses connected.
// Call once, in the copy that runs on, with the application object made.
void warmUpBuses();

} // namespace vanto
