#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "App/AppDelegate.h"
#include "Core/CommandLine.h"
#include "Notch/Fonts.h"
#include "Platform/Linux/DefaultsJsonFile.h"
#include "Platform/Linux/QtMainQueue.h"
#include "Platform/Linux/SingleInstanceLocalSocket.h"
#include "Platform/Linux/VdirEventStore.h"
#include "Support/AppModel.h"
#include "Support/Prefs.h"
#include "Support/Version.h"

namespace {

// The composition root: every backend is chosen here and handed to the model.
struct Application {
    std::unique_ptr<vanto::DefaultsStore> store;
    std::unique_ptr<vanto::Prefs> prefs;
    // The services' stores outlive the model that holds the services.
    std::unique_ptr<vanto::EventStore> calendarStore;
    std::unique_ptr<vanto::EventStore> remindersStore;
    std::unique_ptr<vanto::AppModel> model;

    void createModel(vanto::MainQueue& queue) {
        store = std::make_unique<vanto::DefaultsJsonFile>(vanto::DefaultsJsonFile::defaultPath());
        prefs = std::make_unique<vanto::Prefs>(*store);
        vanto::Prefs::setShared(prefs.get());
        calendarStore = std::make_unique<vanto::VdirEventStore>(queue);
        remindersStore = std::make_unique<vanto::VdirEventStore>(queue);
        vanto::AppModel::Ports ports;
        ports.calendarStore = calendarStore.get();
        ports.remindersStore = remindersStore.get();
        model = std::make_unique<vanto::AppModel>(queue, *prefs, ports);
        vanto::AppModel::setShared(model.get());
    }
};

int runSnapshots(int argc, char** argv, const std::string& /*folder*/) {
    // Renders offscreen unless told otherwise, so it needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The renderer has no scenes in this build: nothing is drawn and nothing is written.
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Qt takes its own options out of argv; the decisions below see the command line as given.
    const std::vector<std::string> args(argv, argv + argc);
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--version") {
            std::printf("Tessaryl %s\n", vanto::kVersion);
            return 0;
        }
    }
    if (auto folder = vanto::CommandLine::snapshotFolder(args)) return runSnapshots(argc, argv, *folder);

    // The notch needs absolute placement and the global pointer, which only X11 (or XWayland) gives.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaryl"));
    QApplication::setDesktopFileName(QStringLiteral("vanto"));
    QApplication::setQuitOnLastWindowClosed(false);

    vanto::QtMainQueue queue;
    vanto::SingleInstanceLocalSocket instance;
    Application application;
    vanto::AppDelegate delegate(queue, instance, args);
    // Only the copy that runs on loads the fonts and reads the settings.
    delegate.hooks.createModel = [&] {
        vanto::Fonts::install();
        application.createModel(queue);
    };
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&] { delegate.applicationWillTerminate(); });

    if (auto status = delegate.applicationDidFinishLaunching()) return *status;
    return QApplication::exec();
}
