#include "App/AppCommands.h"

#include <QCoreApplication>

#include "App/AppDelegate.h"
#include "App/StatusItem.h"
#include "Notch/NotchContext.h"
#include "Notch/NotchManager.h"
#include "Platform/HotKeys.h"
#include "Support/AppModel.h"
#include "Support/Log.h"
#include "Support/Prefs.h"
#include "Support/Updater.h"
#include "Support/UrlHandler.h"

namespace vanto {

namespace {

NotchManager* notch() { return NotchManager::hasShared() ? &NotchManager::shared() : nullptr; }

NotchTab tabOf(UrlCommand::Tab tab) { return tab == UrlCommand::Tab::shelf ? NotchTab::shelf : NotchTab::home; }

void missing(const char* what) { Log::error(std::string("a menu command was ignored: this build has no ") + what); }

} // namespace

AppCommands::AppCommands(MainQueue& queue, AppDelegate& delegate, AppUpdater& updater, std::unique_ptr<HotKeys> hotKeys)
    : m_delegate(delegate), m_updater(updater), m_hotKeys(std::move(hotKeys)),
      m_statusItem(std::make_unique<StatusItem>([this] { return menuState(); },
                                                [this](StatusMenu::Action a, int tag) { perform(a, tag); })),
      m_urls(std::make_unique<UrlHandler>(queue)) {
    bindUrlTargets();
}

AppCommands::~AppCommands() {
    if (m_hotKeys) m_hotKeys->unregister();
}

StatusItem& AppCommands::statusItem() { return *m_statusItem; }
UrlHandler& AppCommands::urls() { return *m_urls; }
HotKeys& AppCommands::hotKeys() { return *m_hotKeys; }

void AppCommands::install() {
    auto& h = m_delegate.hooks;
    h.setStatusItem = [this](bool shown) { m_statusItem->setShown(shown); };
    h.dimStatusItem = [this](bool dimmed) { m_statusItem->setDimmed(dimmed); };
    h.setHotKey = [this](bool on) { setHotKey(on); };
    h.handleURL = [this](const std::string& url) { m_urls->handle(url); };
    // Any menu of the application that is up keeps an open panel open, the tray menu among them.
    h.menuBegan = [] {
        if (auto* n = notch()) n->raiseMenuDepth();
    };
    h.menuEnded = [] {
        if (auto* n = notch()) n->lowerMenuDepth();
    };
    AppDelegate* delegate = &m_delegate;
    NotchContext::shared().actions.togglePause = [delegate] { delegate->togglePause(); };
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
    // Keep-awake: not in this build, so it always reads off.
    s.awakeOn = false;
    return s;
}

void AppCommands::perform(StatusMenu::Action action, int tag) {
    using A = StatusMenu::Action;
    switch (action) {
    case A::none: return;
    case A::openNotch:
        if (auto* n = notch()) n->toggle(NotchTab::home);
        return;
    case A::openShelf:
        if (auto* n = notch()) n->toggle(NotchTab::shelf);
        return;
    case A::togglePause: m_delegate.togglePause(); return;
    case A::openSettings:
        if (m_delegate.hooks.showSettings) {
            m_delegate.hooks.showSettings();
        } else {
            missing("settings window");
        }
        return;
    case A::checkForUpdates: m_updater.checkForUpdates({}); return;
    case A::quit: QCoreApplication::quit(); return;
    // Keep-awake: not in this build.
    case A::awakeOff:
    case A::awakeFor: (void)tag; missing("keep-awake"); return;
    }
}

void AppCommands::bindUrlTargets() {
    auto& t = m_urls->targets;
    t.open = [](UrlCommand::Tab tab) {
        if (auto* n = notch()) n->open(tabOf(tab));
    };
    t.toggle = [] {
        if (auto* n = notch()) n->toggle();
    };
    t.closeAll = [] {
        if (auto* n = notch()) n->closeAll();
    };
    t.show = [](const Moment& m) {
        if (AppModel::hasShared()) AppModel::shared().show(m);
    };
    // Not in this build yet, each logged as ignored when asked for: keep-awake (awakeOn, awakeOff),
    // the timer (startTimer, cancelTimer), reminders (addTask), the settings window (showSettings)
    // and the battery state the charging demos start from.
}

} // namespace vanto
