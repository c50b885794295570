#include "App/AppCommands.h"

#include <QCoreApplication>

#include "App/AppDelegate.h"
#include "App/StatusItem.h"
#include "Core/Log.h"
#include "Model/Notch/NotchManager.h"
#include "Model/Services/BatteryMonitor.h"
#include "Model/Services/KeepAwake.h"
#include "Model/Services/RemindersService.h"
#include "Model/Services/TimerModel.h"
#include "Model/Shell/AppModel.h"
#include "Model/Shell/AppUpdater.h"
#include "Model/Shell/Prefs.h"
#include "Model/Shell/UrlHandler.h"
#include "Ports/HotKeys.h"
#include "UI/Notch/NotchContext.h"

namespace vanto {

namespace {

NotchManager* notch() {
    return NotchManager::hasShared() ? &NotchManager::shared() : nullptr;
}

KeepAwake* keepAwake() {
    return AppModel::hasShared() ? AppModel::shared().awake.get() : nullptr;
}

NotchTab tabOf(UrlCommand::Tab tab) {
    return tab == UrlCommand::Tab::shelf ? NotchTab::shelf : NotchTab::home;
}

void missing(const char* what) {
    Log::error(std::string("a menu command was ignored: this build has no ") + what);
}

} // namespace

AppCommands::AppCommands(MainQueue& queue, AppDelegate& delegate, AppUpdater& updater,
                         std::unique_ptr<HotKeys> hotKeys)
    : m_delegate(delegate), m_updater(updater), m_hotKeys(std::move(hotKeys)),
      m_statusItem(std::make_unique<StatusItem>([this] { return menuState(); },
                                                [this](StatusMenu::Action a, int tag) { perform(a, tag); })),
      m_urls(std::make_unique<UrlHandler>(queue)) {}

AppCommands::~AppCommands() {
    if (m_hotKeys) m_hotKeys->unregister();
}

StatusItem& AppCommands::statusItem() {
    return *m_statusItem;
}
UrlHandler& AppCommands::urls() {
    return *m_urls;
}
HotKeys& AppCommands::hotKeys() {
    return *m_hotKeys;
}

void AppCommands::install() {
    auto& h = m_delegate.hooks;
    h.setStatusItem = [this](bool shown) {
        m_statusItem->setShown(shown);
        if (shown) followMenuInputs();
    };
    h.dimStatusItem = [this](bool dimmed) {
        m_statusItem->setDimmed(dimmed);
        m_statusItem->rebuild();
    };
    h.setHotKey = [this](bool on) { setHotKey(on); };
    h.handleURL = [this](const std::string& url) {
        bindUrlTargets();
        m_urls->handle(url);
    };
    AppDelegate* delegate = &m_delegate;
    NotchContext::shared().actions.togglePause = [delegate] { delegate->togglePause(); };
}

// A tray menu exported to the desktop over D-Bus is not always asked for again when it opens, so
// it is also rebuilt whenever something it shows changes.
void AppCommands::followMenuInputs() {
    if (m_menuInputs.size() > 0) return;
    auto rebuild = [this](const auto&) { m_statusItem->rebuild(); };
    if (Prefs::hasShared()) m_menuInputs += Prefs::shared().shelfEnabled.changes(rebuild);
    if (AppModel::hasShared()) {
        AppModel& hub = AppModel::shared();
        m_menuInputs += hub.hasAnyNotchVisible.changes(rebuild);
        if (hub.awake) m_menuInputs += hub.awake->isOn.changes(rebuild);
    }
    m_menuInputs += m_updater.isEnabled.changes(rebuild);
    m_menuInputs += m_updater.availableVersion.changes(rebuild);
}

void AppCommands::setHotKey(bool on) {
    m_hotKeys->unregister();
    if (!on) return;
    // A combination another program holds stays unregistered, and nothing is said about it.
    m_hotKeys->registerToggle([] {
        if (auto* n = notch()) n->toggle();
    });
}

StatusMenu::State AppCommands::menuState() const {
    StatusMenu::State s;
    if (Prefs::hasShared()) s.shelfEnabled = Prefs::shared().shelfEnabled();
    if (auto* n = notch()) s.paused = n->paused;
    if (AppModel::hasShared()) s.hasAnyNotchVisible = AppModel::shared().hasAnyNotchVisible();
    s.updaterEnabled = m_updater.isEnabled();
    s.availableVersion = m_updater.availableVersion();
    if (AppModel::hasShared() && AppModel::shared().awake) s.awakeOn = AppModel::shared().awake->isOn();
    return s;
}

void AppCommands::perform(StatusMenu::Action action, int tag) {
    using A = StatusMenu::Action;
    switch (action) {
    case A::none:
        return;
    case A::openNotch:
        if (auto* n = notch()) n->toggle(NotchTab::home);
        return;
    case A::openShelf:
        if (auto* n = notch()) n->toggle(NotchTab::shelf);
        return;
    case A::togglePause:
        m_delegate.togglePause();
        return;
    case A::openSettings:
        if (m_delegate.hooks.showSettings) {
            m_delegate.hooks.showSettings();
        } else {
            missing("settings window");
        }
        return;
    case A::checkForUpdates:
        m_updater.checkForUpdates({});
        return;
    case A::quit:
        QCoreApplication::quit();
        return;
    case A::awakeOff:
        if (auto* awake = keepAwake()) {
            awake->turnOff();
        } else {
            missing("keep-awake");
        }
        return;
    case A::awakeFor:
        // A duration chosen while keep-awake runs starts it over with that duration.
        if (auto* awake = keepAwake()) {
            awake->turnOn(tag);
        } else {
            missing("keep-awake");
        }
        return;
    }
}

void AppCommands::bindUrlTargets() {
    // Bound anew for each command, to the services the hub has now: a service this build or this
    // hub lacks leaves its target unset, so its commands are logged as ignored.
    UrlHandler::Targets t;
    if (NotchManager* n = notch()) {
        t.open = [n](UrlCommand::Tab tab) { n->open(tabOf(tab)); };
        t.toggle = [n] { n->toggle(); };
        t.closeAll = [n] { n->closeAll(); };
    }
    if (AppModel::hasShared()) {
        AppModel& hub = AppModel::shared();
        t.show = [&hub](const Moment& m) { hub.show(m); };
        if (BatteryMonitor* battery = hub.battery.get()) t.battery = [battery] { return battery->state(); };
        if (KeepAwake* awake = hub.awake.get()) {
            t.awakeOn = [awake](std::int64_t minutes) { awake->turnOn(minutes); };
            t.awakeOff = [awake] { awake->turnOff(); };
        }
        if (TimerModel* timer = hub.timer.get()) {
            t.startTimer = [timer](double seconds, const std::string& label) {
                timer->start(seconds, label);
            };
            t.cancelTimer = [timer] { timer->cancel(); };
        }
        if (RemindersService* reminders = hub.reminders.get())
            t.addTask = [reminders](const std::string& text) { reminders->add(text, std::nullopt, false); };
    }
    t.showSettings = m_delegate.hooks.showSettingsPage;
    m_urls->targets = std::move(t);
}

} // namespace vanto
