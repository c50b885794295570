/*
 * Rings the bell through Qt when a GUI application runs on a platform other than offscreen or
 * minimal; otherwise beep() does nothing.
 */
#include "Linux/SystemBeepQt.h"

#include <QApplication>
#include <QGuiApplication>

namespace vanto {

bool SystemBeepQt::available() const {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
           QGuiApplication::platformName() != QLatin1String("offscreen") &&
           QGuiApplication::platformName() != QLatin1String("minimal");
}

void SystemBeepQt::beep() {
    if (available()) QApplication::beep();
}

} // namespace vanto
