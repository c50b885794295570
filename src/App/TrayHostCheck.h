#pragma once

#include <functional>

namespace vanto {

// Before it makes a tray icon, Qt asks the session bus's StatusNotifierWatcher whether a tray
// shows such icons, and waits for the answer (25 s when the watcher hangs), with the interface
// frozen. This asks the same question first without waiting: once any answer has come (or there
// is no watcher, or no session bus), Qt's own question finds a watcher that answers or none.
// A watcher that does not answer is asked again until it does. Main thread.
namespace TrayHostCheck {
// Runs fn on the main thread once the watcher has answered: at once when it already has.
void whenAnswered(std::function<void()> fn);
} // namespace TrayHostCheck

} // namespace vanto
