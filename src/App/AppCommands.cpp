/*
 * Callbacks carry control both ways here. install() gives the delegate hooks through which it
 * shows the tray item, sets the hot key and passes on URLs, while a chosen menu item comes back
 * through perform(). menuState() gathers live values whenever it is asked, and a change to a
 * watched value rebuilds the menu. The hooks point to this object without owning it, so they must
 * not be called once it is gone.
 */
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

NotchTab tabOf(UrlCommand::Tab tab) {
    // Every tab other than the shelf maps to home, so a tab added to UrlCommand opens home until
    // it gets a case here.
    return tab == UrlCommand::Tab::shelf ? NotchTab::shelf : NotchTab::home;
}

void missing(const char* what) {
    Log::error(std::string("a menu command was ignored: this build has no ") + what);
}

} // namespace

// Both menu callbacks keep a pointer to this object, so the menu reads the state of the moment it
// asks, not a copy taken here.
AppCommands::AppCommands(const Parts& parts, std::unique_ptr<HotKeys> hotKeys)
    : m_delegate(parts.delegate), m_updater(parts.updater), m_app(parts.app), m_prefs(parts.prefs),
      m_notch(parts.notch), m_hotKeys(std::move(hotKeys)),
      m_statusItem(std::make_unique<StatusItem>([this] { return menuState(); },
                                                [this](StatusMenu::Action a, int tag) { perform(a, tag); })),
      m_urls(std::make_unique<UrlHandler>(parts.queue)) {}

AppCommands::~AppCommands() {
    // The registered callback holds a plain pointer to the notch manager, so the registration ends
    // with this object.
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

void AppCommands::install(NotchContext& context) {
    auto& h = m_delegate.hooks;
    h.setStatusItem = [this](bool shown) {
        m_statusItem->setShown(shown);
        if (shown) followMenuInputs();
    };
    h.dimStatusItem = [this](bool dimmed) {
        m_statusItem->setDimmed(dimmed);
        // The menu state includes the pause flag, which followMenuInputs() does not watch, so the
        // rebuild is done here. The delegate flips the flag before it calls this hook.
        m_statusItem->rebuild();
    };
    h.setHotKey = [this](bool on) { setHotKey(on); };
    h.handleURL = [this](const std::string& url) {
        bindUrlTargets();
        m_urls->handle(url);
    };
    AppDelegate* delegate = &m_delegate;
    context.actions.togglePause = [delegate] { delegate->togglePause(); };
}

// A tray menu exported to the desktop over D-Bus is not always asked for again when it opens, so
// it is also rebuilt whenever something it shows changes.
void AppCommands::followMenuInputs() {
    // The item can be shown repeatedly; a second set of subscriptions would rebuild the menu twice
    // for one change. The first set stays when the item is hidden.
    if (m_menuInputs.size() > 0) return;
    auto rebuild = [this](const auto&) { m_statusItem->rebuild(); };
    m_menuInputs += m_prefs.shelfEnabled.changes(rebuild);
    m_menuInputs += m_app.hasAnyNotchVisible.changes(rebuild);
    m_menuInputs += m_app.awake->isOn.changes(rebuild);
    m_menuInputs += m_updater.isEnabled.changes(rebuild);
    m_menuInputs += m_updater.availableVersion.changes(rebuild);
}

void AppCommands::setHotKey(bool on) {
    // Releasing first means that switching on twice replaces the registration instead of adding
    // another, and that switching off needs nothing more.
    m_hotKeys->unregister();
    if (!on) return;
    // A combination another program holds stays unregistered, and nothing is said about it.
    m_hotKeys->registerToggle([notch = &m_notch] { notch->toggle(); });
}

StatusMenu::State AppCommands::menuState() const {
    StatusMenu::State s;
    s.shelfEnabled = m_prefs.shelfEnabled();
    s.paused = m_notch.paused;
    s.hasAnyNotchVisible = m_app.hasAnyNotchVisible();
    s.updaterEnabled = m_updater.isEnabled();
    s.availableVersion = m_updater.availableVersion();
    s.awakeOn = m_app.awake->isOn();
    return s;
}

// Only awakeFor uses the tag, as a number of minutes: a tag of 30 calls turnOn(30), just as a URL
// command for 30 minutes does.
void AppCommands::perform(StatusMenu::Action action, int tag) {
    using A = StatusMenu::Action;
    switch (action) {
    case A::none:
        return;
    case A::openNotch:
        m_notch.toggle(NotchTab::home);
        return;
    case A::openShelf:
        m_notch.toggle(NotchTab::shelf);
        return;
    case A::togglePause:
        m_delegate.togglePause();
        return;
    case A::openSettings:
        // The hook is looked up at the click, so one filled after install() still works. Calling
        // an empty std::function would throw, hence the test.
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
        m_app.awake->turnOff();
        return;
    case A::awakeFor:
        // A duration chosen while keep-awake runs starts it over with that duration.
        m_app.awake->turnOn(tag);
        return;
    }
}

void AppCommands::bindUrlTargets() {
    // Bound anew for each command, so that a settings hook filled after install() is reached too.
    UrlHandler::Targets t;
    NotchManager* n = &m_notch;
    t.open = [n](UrlCommand::Tab tab) { n->open(tabOf(tab)); };
    t.toggle = [n] { n->toggle(); };
    t.closeAll = [n] { n->closeAll(); };
    AppModel& hub = m_app;
    t.show = [&hub](const Moment& m) { hub.show(m); };
    // The hub holds the services; these plain pointers are good only while it keeps them.
    BatteryMonitor* battery = hub.battery.get();
    t.battery = [battery] { return battery->state(); };
    KeepAwake* awake = hub.awake.get();
    t.awakeOn = [awake](std::int64_t minutes) { awake->turnOn(minutes); };
    t.awakeOff = [awake] { awake->turnOff(); };
    TimerModel* timer = hub.timer.get();
    t.startTimer = [timer](double seconds, const std::string& label) { timer->start(seconds, label); };
    t.cancelTimer = [timer] { timer->cancel(); };
    RemindersService* reminders = hub.reminders.get();
    t.addTask = [reminders](const std::string& text) { reminders->add(text, std::nullopt, false); };
    // Copies the hook as it stands now; if it is unset, the target is left empty.
    t.showSettings = m_delegate.hooks.showSettingsPage;
    m_urls->targets = std::move(t);
}

} // namespace vanto
