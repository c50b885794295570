#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace vanto::test {

// Runs the Qt event loop until the condition holds, as answers from the X server, the bus or the
// sound server come in; false after `ms` milliseconds without it.
inline bool spin(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (done()) return true;
    }
    return false;
}

} // namespace vanto::test
