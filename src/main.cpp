#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "App/NotchSurface.h"
#include "App/SignalPipe.h"
#include "Notch/Fonts.h"
#include "Platform/Linux/DefaultsJsonFile.h"
#include "Platform/Linux/QtMainQueue.h"
#include "Support/AppModel.h"
#include "Support/Prefs.h"
#include "Support/Version.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Tessaryl %s\n", vanto::kVersion);
            return 0;
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaryl"));
    QApplication::setDesktopFileName(QStringLiteral("vanto"));
    QApplication::setQuitOnLastWindowClosed(false);
    vanto::Fonts::install();

    vanto::QtMainQueue queue;
    vanto::DefaultsJsonFile store(vanto::DefaultsJsonFile::defaultPath());
    vanto::Prefs prefs(store);
    vanto::Prefs::setShared(&prefs);
    vanto::AppModel model(queue, prefs);
    vanto::AppModel::setShared(&model);
    vanto::NotchSurface notch(queue, prefs, model);
    model.start();
    notch.start();

    vanto::SignalPipe signalPipe([](int) { QCoreApplication::exit(0); });
    signalPipe.watch({SIGTERM, SIGINT, SIGHUP});

    return QApplication::exec();
}
