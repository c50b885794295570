// Keeps the machine awake through the real buses, then ends as the application does on a
// termination signal: keep-awake is cleaned up first. Prints "ready" once the holds are taken.
#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "App/SignalPipe.h"
#include "Linux/PowerAssertionsDBus.h"
#include "Linux/QtMainQueue.h"
#include "Model/Services/KeepAwake.h"
#include "fakes/FakeKeepAwakeSettings.h"
#include "fakes/UnavailableSystemPorts.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    vanto::QtMainQueue queue;
    vanto::PowerAssertionsDBus assertions;
    vanto::test::FakeKeepAwakeSettings settings;
    vanto::UnavailableSystemPorts none;
    vanto::KeepAwake awake({queue, settings, assertions, none.commands, none.alert, none.powerSources});
    vanto::SignalPipe signalPipe([&](int) {
        awake.cleanup();
        // Straight out, as the application leaves on a signal: nothing else gives the holds back.
        std::exit(0);
    });
    if (!signalPipe.watch({SIGTERM, SIGINT, SIGHUP})) return 2;
    awake.turnOn(0);
    std::printf(awake.sleepAssertion() && awake.displayAssertion() ? "ready\n" : "no holds\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
