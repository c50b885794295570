#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "App/AppCommands.h"
#include "App/AppDelegate.h"
#include "App/CameraFramesQt.h"
#include "App/DesktopWindowsX11.h"
#include "App/NotchContextBridge.h"
#include "App/NotchSurface.h"
#include "App/SettingsWindows.h"
#include "App/WindowBlitX11.h"
#include "Core/CommandLine.h"
#include "Core/Log.h"
#include "Core/Version.h"
#include "Linux/ActiveWindowX11.h"
#include "Linux/ApplicationsDesktop.h"
#include "Linux/AudioPulse.h"
#include "Linux/BacklightSysfs.h"
#include "Linux/BatterySysfs.h"
#include "Linux/BusWarmUp.h"
#include "Linux/CameraQt.h"
#include "Linux/CommandRunnerProcess.h"
#include "Linux/ConsentAlertQt.h"
#include "Linux/CredentialFile.h"
#include "Linux/DefaultsJsonFile.h"
#include "Linux/DesktopUrlOpener.h"
#include "Linux/DragOutQt.h"
#include "Linux/DropProvidersQt.h"
#include "Linux/FileIconsQt.h"
#include "Linux/FileManagerDBus.h"
#include "Linux/HotKeysXcb.h"
#include "Linux/HttpCurl.h"
#include "Linux/ImageCodecQt.h"
#include "Linux/KeyTapXcb.h"
#include "Linux/PasteboardQt.h"
#include "Linux/PlayerScriptingMpris.h"
#include "Linux/PngConverterQt.h"
#include "Linux/PointerX11.h"
#include "Linux/PowerAssertionsDBus.h"
#include "Linux/ProcessPosix.h"
#include "Linux/QtMainQueue.h"
#include "Linux/ScreensQt.h"
#include "Linux/SingleInstanceLocalSocket.h"
#include "Linux/SleepEventsLogind.h"
#include "Linux/SystemBeepQt.h"
#include "Linux/SystemSoundPaplay.h"
#include "Linux/ThumbnailerQt.h"
#include "Linux/VdirEventStore.h"
#include "Model/Notch/NotchManager.h"
#include "Model/Services/MediaController.h"
#include "Model/Services/MediaKeyTap.h"
#include "Model/Services/ShelfModel.h"
#include "Model/Shell/AppModel.h"
#include "Model/Shell/AppModelPorts.h"
#include "Model/Shell/AppUpdater.h"
#include "Model/Shell/Prefs.h"
#include "Ports/DefaultsMemory.h"
#include "Ports/Unavailable/FeedbackSoundUnavailable.h"
#include "Ports/Unavailable/HapticsUnavailable.h"
#include "Ports/Unavailable/SharingUnavailable.h"
#include "UI/Cards/CardFactory.h"
#include "UI/Controls/Fonts.h"
#include "UI/Notch/NotchContext.h"
#include "UI/Shelf/ShelfView.h"
#include "UI/Snapshots/Snapshots.h"

namespace {

// The composition root: every backend is chosen here and handed to the model.
struct Application {
    std::unique_ptr<vanto::DefaultsStore> store;
    std::unique_ptr<vanto::Http> http;
    std::unique_ptr<vanto::CredentialStore> credentials;
    std::unique_ptr<vanto::Prefs> prefs;
    std::unique_ptr<vanto::BatterySysfs> power;
    std::unique_ptr<vanto::AudioPulse> audio;
    std::unique_ptr<vanto::BacklightSysfs> backlight;
    std::unique_ptr<vanto::KeyTapXcb> keys;
    std::unique_ptr<vanto::FeedbackSoundUnavailable> feedback;
    std::unique_ptr<vanto::ProcessPosix> processes;
    std::unique_ptr<vanto::ApplicationsDesktop> applications;
    std::unique_ptr<vanto::ImageCodecQt> images;
    std::unique_ptr<vanto::PlayerScriptingMpris> players;
    std::unique_ptr<vanto::SleepEventsLogind> sleepEvents;
    std::unique_ptr<vanto::CameraQt> camera;
    std::unique_ptr<vanto::CameraFramesQt> cameraFrames;
    vanto::PasteboardQt pasteboard;
    vanto::SystemBeepQt beep;
    vanto::PngConverterQt pngConverter;
    // What the shelf asks of the desktop; there is no sending to nearby devices nor a share sheet.
    vanto::ThumbnailerQt thumbnailer;
    vanto::FileIconsQt fileIcons;
    vanto::FileManagerDBus fileManager;
    vanto::DragOutQt dragOut;
    vanto::SharingUnavailable airDrop;
    vanto::SharingUnavailable share;
    // Keep-awake, lid-closed mode and the timer's sound.
    std::unique_ptr<vanto::PowerAssertionsDBus> powerAssertions;
    std::unique_ptr<vanto::CommandRunnerProcess> commands;
    std::unique_ptr<vanto::ConsentAlertQt> consentAlert;
    std::unique_ptr<vanto::SystemSoundPaplay> sound;
    // The window manager's active window, watched once for the screens and the panels.
    std::unique_ptr<vanto::ActiveWindowX11> activeWindow;
    // The notch surface's displays, pointer, windows and haptic device.
    std::unique_ptr<vanto::ScreensQt> screens;
    std::unique_ptr<vanto::PointerX11> pointer;
    std::unique_ptr<vanto::DesktopWindowsX11> desktop;
    std::unique_ptr<vanto::HapticsUnavailable> haptics;
    // Every backend above outlives the model that holds the services.
    std::unique_ptr<vanto::DesktopUrlOpener> links;
    // One store serves the calendar and the reminders: it keeps what every file of the folders
    // holds, and one per service would keep it all twice.
    std::unique_ptr<vanto::EventStore> eventStore;
    std::unique_ptr<vanto::AppModel> model;
    // What the notch panels' views read and act through; outlives the panels.
    vanto::NotchContext context;
    std::unique_ptr<vanto::MediaKeyTap> mediaKeys;
    std::unique_ptr<vanto::WindowBlitX11> windowBlit;
    std::unique_ptr<vanto::NotchSurface> notch;
    std::unique_ptr<vanto::NotchContextBridge> notchContext;
    std::unique_ptr<vanto::CardServices> cardServices;
    std::unique_ptr<vanto::CardFactory> cards;
    // Destroyed first: the windows' pages observe the model and the settings.
    std::unique_ptr<vanto::SettingsWindows> windows;

    ~Application() {
        context.card = nullptr;
        context.shelfPage = nullptr;
        context.blit = nullptr;
    }

    // The demo pictures run on the same hub and views, but keep the user's settings and shelf out of
    // reach: the settings are a copy in memory and the shelf has no file, so even a run that is cut
    // off half-way leaves both as they were.
    enum class Mode { application, snapshots };

    void createModel(vanto::MainQueue& queue, Mode mode = Mode::application) {
        const std::string settingsPath = vanto::DefaultsJsonFile::defaultPath();
        if (mode == Mode::snapshots)
            store = std::make_unique<vanto::DefaultsMemory>(
                vanto::DefaultsJsonFile::read(settingsPath).value_or(nlohmann::json::object()));
        else
            store = std::make_unique<vanto::DefaultsJsonFile>(settingsPath);
        prefs = std::make_unique<vanto::Prefs>(*store);
        vanto::AppModel::Ports ports;
        if (mode == Mode::snapshots) ports.shelfFile = std::string();
        eventStore = std::make_unique<vanto::VdirEventStore>(queue);
        ports.calendarStore = eventStore.get();
        ports.remindersStore = eventStore.get();
        power = std::make_unique<vanto::BatterySysfs>();
        audio = std::make_unique<vanto::AudioPulse>(queue);
        // A sound server that is slow or hangs must not hold up the start.
        audio->beginConnecting();
        backlight = std::make_unique<vanto::BacklightSysfs>();
        keys = std::make_unique<vanto::KeyTapXcb>();
        feedback = std::make_unique<vanto::FeedbackSoundUnavailable>();
        ports.power = power.get();
        ports.audio = audio.get();
        ports.backlight = backlight.get();
        ports.keys = keys.get();
        createMediaPorts(ports);
        ports.pasteboard = &pasteboard;
        ports.beep = &beep;
        ports.pngConverter = &pngConverter;
        links = std::make_unique<vanto::DesktopUrlOpener>();
        ports.shelfDesktop = {&thumbnailer, &fileIcons, &fileManager, links.get(),
                              &airDrop,     &share,     &dragOut,     {}};
        powerAssertions = std::make_unique<vanto::PowerAssertionsDBus>();
        commands = std::make_unique<vanto::CommandRunnerProcess>();
        consentAlert = std::make_unique<vanto::ConsentAlertQt>();
        sound = std::make_unique<vanto::SystemSoundPaplay>();
        ports.sound = sound.get();
        ports.powerAssertions = powerAssertions.get();
        ports.commands = commands.get();
        ports.consentAlert = consentAlert.get();
        http = std::make_unique<vanto::HttpCurl>();
        credentials = std::make_unique<vanto::CredentialFile>();
        ports.http = http.get();
        ports.credentials = credentials.get();
        model = std::make_unique<vanto::AppModel>(queue, *prefs, ports);
        createMediaKeyTap();
        activeWindow = std::make_unique<vanto::ActiveWindowX11>();
        screens = std::make_unique<vanto::ScreensQt>(*sleepEvents, *activeWindow);
        pointer = std::make_unique<vanto::PointerX11>();
        desktop = std::make_unique<vanto::DesktopWindowsX11>(*activeWindow);
        windowBlit = std::make_unique<vanto::WindowBlitX11>();
        context.blit = windowBlit.get();
        haptics = std::make_unique<vanto::HapticsUnavailable>();
        notch = std::make_unique<vanto::NotchSurface>(
            queue, *prefs, *model, context,
            vanto::NotchSurface::Backends{*screens, *pointer, *desktop, *haptics});
        notchContext = std::make_unique<vanto::NotchContextBridge>(context, *model, *prefs, notch->manager(),
                                                                   links.get());
        model->closeAllPanels = [this] { notch->manager().closeAll(); };
        cardServices =
            std::make_unique<vanto::CardServices>(vanto::CardServices{*model, *prefs, cameraFrames.get()});
        cardServices->image = [](const vanto::ImagePtr& p) {
            const QImage* q = vanto::QtImage::of(p);
            return q ? *q : QImage();
        };
        // The calendar application is whichever one the desktop opens calendar files with.
        cardServices->openCalendar = [this] {
            auto entry = vanto::DesktopUrlOpener::handlerFor("text/calendar",
                                                             vanto::DesktopUrlOpener::associationFiles());
            const std::string suffix = ".desktop";
            if (entry && entry->size() > suffix.size() && entry->ends_with(suffix))
                entry->resize(entry->size() - suffix.size());
            if (entry && applications->open(*entry)) return true;
            vanto::Log::error("no calendar application to open");
            return false;
        };
        cards = std::make_unique<vanto::CardFactory>(*cardServices);
        context.card = [this](vanto::HomeWidget w, vanto::NotchModel& m) {
            return cards->make(w, &context, m);
        };
        context.shelfPage = [this](vanto::NotchModel& m) -> QWidget* {
            vanto::ShelfModel* shelf = model->shelf.get();
            return new vanto::ShelfView(m, *shelf, [shelf](const QMimeData& data) {
                return shelf->airDropFrom(vanto::DropProvidersQt::of(data));
            });
        };
    }

    void createWindows(vanto::AppUpdater& updater, vanto::AppDelegate::Hooks& hooks) {
        vanto::NotchManager& panels = notch->manager();
        windows = std::make_unique<vanto::SettingsWindows>(
            *prefs, *model, updater, links.get(),
            vanto::SettingsWindows::Panels{[&panels] { panels.closeAll(); },
                                           [&panels] { panels.toggle(vanto::NotchTab::home); }});
        windows->install(hooks, context);
    }

    // The tray item, the hot key and the URL commands, on the hub and the notch manager; the
    // delegate gets the parts it drives from here on, and every menu counts in the manager's depth.
    std::unique_ptr<vanto::AppCommands> createCommands(vanto::MainQueue& queue, vanto::AppDelegate& delegate,
                                                       vanto::AppUpdater& updater) {
        vanto::NotchManager& panels = notch->manager();
        delegate.attach({.app = *model, .prefs = *prefs, .notch = panels});
        delegate.hooks.menuBegan = [&panels] { panels.raiseMenuDepth(); };
        delegate.hooks.menuEnded = [&panels] { panels.lowerMenuDepth(); };
        auto commands = std::make_unique<vanto::AppCommands>(vanto::AppCommands::Parts{.queue = queue,
                                                                                       .delegate = delegate,
                                                                                       .updater = updater,
                                                                                       .app = *model,
                                                                                       .prefs = *prefs,
                                                                                       .notch = panels},
                                                             std::make_unique<vanto::HotKeysXcb>());
        commands->install(context);
        return commands;
    }

    // Now playing runs the adapter installed beside this program; the camera is Qt's.
    void createMediaPorts(vanto::AppModel::Ports& ports) {
        processes = std::make_unique<vanto::ProcessPosix>();
        applications = std::make_unique<vanto::ApplicationsDesktop>();
        images = std::make_unique<vanto::ImageCodecQt>();
        players = std::make_unique<vanto::PlayerScriptingMpris>();
        sleepEvents = std::make_unique<vanto::SleepEventsLogind>();
        camera = std::make_unique<vanto::CameraQt>();
        cameraFrames = std::make_unique<vanto::CameraFramesQt>(*camera);
        std::optional<vanto::MediaController::AdapterPaths> adapter;
        const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/vanto-media-adapter");
        if (QFileInfo(path).isExecutable())
            adapter = vanto::MediaController::AdapterPaths{path.toStdString()};
        ports.processes = processes.get();
        ports.applications = applications.get();
        ports.images = images.get();
        ports.players = players.get();
        ports.sleep = sleepEvents.get();
        ports.adapter = adapter;
        ports.camera = camera.get();
    }

    // The tap acts on the hub's volume and brightness monitors and shows its moments through the hub.
    void createMediaKeyTap() {
        mediaKeys =
            std::make_unique<vanto::MediaKeyTap>(*keys, *model->volume, *model->brightness, *feedback);
        auto* hub = model.get();
        auto* tap = mediaKeys.get();
        auto* grab = keys.get();
        tap->show = [hub](const vanto::Moment& m) { hub->show(m); };
        hub->keyTap.isActive = [tap] { return tap->active(); };
        hub->keyTap.isTrusted = [grab] { return grab->available(); };
        hub->keyTap.enable = [tap] { tap->enable(); };
        hub->keyTap.disable = [tap] { tap->disable(); };
    }
};

int runSnapshots(int argc, char** argv, const std::string& folder) {
    // Renders offscreen unless told otherwise, so it needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaryl"));
    vanto::Fonts::install();
    vanto::QtMainQueue queue;
    {
        // No service is started and no panel opens: the renderer sets the services' state itself.
        Application application;
        application.createModel(queue, Application::Mode::snapshots);
        vanto::Snapshots::run(folder, {queue, *application.model, *application.prefs,
                                       application.notch->environment(), application.context});
        queue.shutdown();
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Qt takes its own options out of argv; the decisions below see the command line as given.
    const std::vector<std::string> args(argv, argv + argc);
    if (auto folder = vanto::CommandLine::snapshotFolder(args)) return runSnapshots(argc, argv, *folder);
    if (auto text = vanto::CommandLine::infoText(args, vanto::kVersion)) {
        std::fputs(text->c_str(), stdout);
        return 0;
    }

    // The notch needs absolute placement and the global pointer, which only X11 (or XWayland) gives.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaryl"));
    QApplication::setDesktopFileName(QStringLiteral("vanto"));
    QApplication::setQuitOnLastWindowClosed(false);

    vanto::QtMainQueue queue;
    vanto::SingleInstanceLocalSocket instance;
    vanto::AppUpdater updater;
    Application application;
    vanto::AppDelegate delegate(queue, instance, args);
    // Made with the hub by the copy that runs on; destroyed before the delegate and the parts it uses.
    std::unique_ptr<vanto::AppCommands> commands;
    // Only the copy that runs on loads the fonts, reads the settings and makes the rest, each part
    // with the ones it uses.
    delegate.hooks.createModel = [&] {
        vanto::warmUpBuses();
        vanto::Fonts::install();
        application.createModel(queue);
        application.createWindows(updater, delegate.hooks);
        commands = application.createCommands(queue, delegate, updater);
    };
    delegate.hooks.startNotch = [&] { application.notch->start(); };
    delegate.hooks.startUpdater = [&] { updater.start(); };
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&] { delegate.applicationWillTerminate(); });

    if (auto status = delegate.applicationDidFinishLaunching()) return *status;
    const int status = QApplication::exec();
    // Background work still running would use the services and backends about to be destroyed.
    queue.shutdown();
    return status;
}
