#include "App/AppDelegate.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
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

void AppDelegate::attach(const Parts& parts) {
    m_parts.emplace(parts);
}

const AppDelegate::Parts& AppDelegate::parts(const char* step) const {
    if (!m_parts) {
        Log::error(
            std::string("the delegate reached ").append(step).append(" before its parts were attached"));
        std::abort();
    }
    return *m_parts;
}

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
// media-key tap ends with the process. A signal that comes before the hub exists has nothing to end.
void AppDelegate::onTerminationSignal() {
    if (m_parts) {
        m_parts->app.awake->cleanup();
        m_parts->app.media->stop();
    }
    exitProcess(0);
}

void AppDelegate::startTessaryl() {
    if (m_started) return;
    const Parts& p = parts("the start");
    m_started = true;

    p.app.start();
    if (hooks.startNotch) hooks.startNotch();

    // The status item and the hot key follow their settings, the current value first, each on a
    // later turn of the main queue.
    {
        std::weak_ptr<int> alive = m_lifetime;
        auto later = [this, alive](std::function<void(bool)> AppDelegate::Hooks::*hook) {
            return [this, alive, hook](bool value) {
                m_queue.async([this, alive, hook, value] {
                    if (alive.lock() && hooks.*hook) (hooks.*hook)(value);
                });
            };
        };
        m_cancellables += p.prefs.showMenuBarIcon.sink(later(&Hooks::setStatusItem));
        m_cancellables += p.prefs.hotKeyEnabled.sink(later(&Hooks::setHotKey));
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

    if (!p.prefs.onboarded()) {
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
    AppModel& model = parts("the quit steps").app;
    if (model.keyTap.disable) model.keyTap.disable();
    model.media->stop();
    model.awake->cleanup();
}

void AppDelegate::applicationShouldHandleReopen() {
    if (hooks.showSettings) {
        hooks.showSettings();
        return;
    }
    Log::error("asked to reopen, but this build has no settings window to show");
}

void AppDelegate::togglePause() {
    const Parts& p = parts("the pause");
    NotchManager& notch = p.notch;
    notch.paused = !notch.paused;
    if (notch.paused) notch.closeAll();
    p.app.dismissMoment();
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
