#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "App/AppDelegate.h"
#include "App/NotchSurface.h"
#include "Core/CommandLine.h"
#include "Notch/Fonts.h"
#include "Notch/NotchManager.h"
#include "Platform/Linux/BatterySysfs.h"
#include "Platform/Linux/CommandRunnerProcess.h"
#include "Platform/Linux/ConsentAlertQt.h"
#include "Platform/Linux/DefaultsJsonFile.h"
#include "Platform/Linux/PowerAssertionsDBus.h"
#include "Platform/Linux/SystemSoundPaplay.h"
#include "Platform/Linux/QtMainQueue.h"
#include "Platform/Linux/SingleInstanceLocalSocket.h"
#include "Support/AppModel.h"
#include "Support/Prefs.h"
#include "Support/Version.h"

namespace {

// The composition root: every backend is chosen here and handed to the model.
struct Application {
    std::unique_ptr<vanto::DefaultsStore> store;
    std::unique_ptr<vanto::Prefs> prefs;
    std::unique_ptr<vanto::AppModel> model;
    std::unique_ptr<vanto::NotchSurface> notch;
    // Keep-awake, lid-closed mode and the timer's sound.
    std::unique_ptr<vanto::PowerAssertionsDBus> powerAssertions;
    std::unique_ptr<vanto::CommandRunnerProcess> commands;
    std::unique_ptr<vanto::ConsentAlertQt> consentAlert;
    std::unique_ptr<vanto::SystemSoundPaplay> sound;
    std::unique_ptr<vanto::BatterySysfs> powerSources;

    void createModel(vanto::MainQueue& queue) {
        store = std::make_unique<vanto::DefaultsJsonFile>(vanto::DefaultsJsonFile::defaultPath());
        prefs = std::make_unique<vanto::Prefs>(*store);
        vanto::Prefs::setShared(prefs.get());
        powerAssertions = std::make_unique<vanto::PowerAssertionsDBus>();
        commands = std::make_unique<vanto::CommandRunnerProcess>();
        consentAlert = std::make_unique<vanto::ConsentAlertQt>();
        sound = std::make_unique<vanto::SystemSoundPaplay>();
        powerSources = std::make_unique<vanto::BatterySysfs>();
        vanto::AppModel::Ports ports;
        ports.sound = sound.get();
        ports.powerAssertions = powerAssertions.get();
        ports.commands = commands.get();
        ports.consentAlert = consentAlert.get();
        ports.powerSources = powerSources.get();
        model = std::make_unique<vanto::AppModel>(queue, *prefs, ports);
        vanto::AppModel::setShared(model.get());
        notch = std::make_unique<vanto::NotchSurface>(queue, *prefs, *model);
        model->closeAllPanels = [this] { notch->manager().closeAll(); };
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
    delegate.hooks.startNotch = [&] { application.notch->start(); };
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&] { delegate.applicationWillTerminate(); });

    if (auto status = delegate.applicationDidFinishLaunching()) return *status;
    return QApplication::exec();
}
