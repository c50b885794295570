#include "App/AppDelegate.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "App/MenuTracker.h"
#include "App/SignalPipe.h"
#include "Core/CommandLine.h"
#include "Core/Log.h"
#include "Model/Notch/NotchManager.h"
#include "Model/Services/KeepAwake.h"
#include "Model/Services/MediaController.h"
#include "Model/Shell/AppModel.h"
#include "Model/Shell/Prefs.h"

namespace vanto {

namespace {
constexpr double kWelcomeDelay = 0.6;
} // namespace

AppDelegate::AppDelegate(MainQueue& queue, SingleInstance& instance, std::vector<std::string> args)
    : exitProcess([](int status) {
          // Straight out: no quit steps, no static destructors racing worker threads. Settings and
          // the shelf are already on disk.
          std::fflush(nullptr);
          ::_exit(status);
      }),
      m_queue(queue), m_instance(instance), m_args(std::move(args)) {}

AppDelegate::~AppDelegate() = default;

std::optional<int> AppDelegate::applicationDidFinishLaunching() {
    m_instance.onMessage = [this](const std::string& message) { handleMessage(message); };
    if (m_instance.claim() == SingleInstance::Role::secondary)
        return m_instance.forward(CommandLine::forwardedMessages(m_args)) ? 0 : 1;
    handleSignals();
    if (hooks.createModel) hooks.createModel();
    if (hooks.startUpdater) hooks.startUpdater();
    startTessaryl();
    return std::nullopt;
}

void AppDelegate::handleSignals() {
    m_signals = std::make_unique<SignalPipe>([this](int) { onTerminationSignal(); });
    m_signals->watch({SIGTERM, SIGINT, SIGHUP});
}

// Ends what holds system state, in this order: keep-awake, then the now-playing adapter. The
// media-key tap ends with the process.
void AppDelegate::onTerminationSignal() {
    if (AppModel::hasShared()) {
        AppModel& model = AppModel::shared();
        if (model.awake) model.awake->cleanup();
        if (model.media) model.media->stop();
    }
    exitProcess(0);
}

void AppDelegate::startTessaryl() {
    if (m_started) return;
    m_started = true;

    if (AppModel::hasShared()) AppModel::shared().start();
    if (hooks.startNotch) hooks.startNotch();

    // The status item and the hot key follow their settings, the current value first, each on a
    // later turn of the main queue.
    if (Prefs::hasShared()) {
        Prefs& prefs = Prefs::shared();
        std::weak_ptr<int> alive = m_lifetime;
        auto later = [this, alive](std::function<void(bool)> AppDelegate::Hooks::*hook) {
            return [this, alive, hook](bool value) {
                m_queue.async([this, alive, hook, value] {
                    if (alive.lock() && hooks.*hook) (hooks.*hook)(value);
                });
            };
        };
        m_cancellables += prefs.showMenuBarIcon.sink(later(&Hooks::setStatusItem));
        m_cancellables += prefs.hotKeyEnabled.sink(later(&Hooks::setHotKey));
    }

    m_menus = std::make_unique<MenuTracker>();
    m_menus->onBegin = [this] {
        if (hooks.menuBegan) hooks.menuBegan();
    };
    m_menus->onEnd = [this] {
        if (hooks.menuEnded) hooks.menuEnded();
    };
    m_menus->install();

    // URL commands from later copies are taken from here on (handleMessage).

    if (Prefs::hasShared() && !Prefs::shared().onboarded()) {
        std::weak_ptr<int> alive = m_lifetime;
        m_queue.after(Seconds(kWelcomeDelay), [this, alive] {
            if (alive.lock() && hooks.showWelcome) hooks.showWelcome();
        });
    }
}

// In this order: the media-key tap off, the now-playing adapter stopped, keep-awake ended (which
// switches system sleep back on when lid-closed mode switched it off).
void AppDelegate::applicationWillTerminate() {
    if (!m_started) return;
    if (!AppModel::hasShared()) return;
    AppModel& model = AppModel::shared();
    if (model.keyTap.disable) model.keyTap.disable();
    if (model.media) model.media->stop();
    if (model.awake) model.awake->cleanup();
}

void AppDelegate::applicationShouldHandleReopen() {
    if (hooks.showSettings) {
        hooks.showSettings();
        return;
    }
    Log::error("asked to reopen, but this build has no settings window to show");
}

void AppDelegate::togglePause() {
    if (!NotchManager::hasShared()) return;
    NotchManager& notch = NotchManager::shared();
    notch.paused = !notch.paused;
    if (notch.paused) notch.closeAll();
    if (AppModel::hasShared()) AppModel::shared().dismissMoment();
    if (hooks.dimStatusItem) hooks.dimStatusItem(notch.paused);
}

void AppDelegate::handleMessage(const std::string& message) {
    if (message == "reopen") {
        applicationShouldHandleReopen();
        return;
    }
    if (message.rfind("url ", 0) == 0) {
        if (!m_started) return; // URL commands before the start are ignored
        const std::string url = message.substr(4);
        if (hooks.handleURL) {
            hooks.handleURL(url);
        } else {
            Log::error("this build takes no URL commands; one was ignored");
        }
    }
}

} // namespace vanto
