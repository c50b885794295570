/*
 * Creates the settings and welcome windows from one shared environment and connects the ways to
 * open them. Each window can open the other through callbacks in that environment. install() then
 * gives the application delegate and the notch views their own callbacks, which capture this
 * object and so must not be called after it is gone.
 */
#include "App/SettingsWindows.h"

#include <QCoreApplication>

#include "UI/Notch/NotchContext.h"
#include "UI/Settings/SettingsWindow.h"
#include "UI/Settings/WelcomeWindow.h"

namespace vanto {

namespace {
// No name gives no page, which show() receives as an empty optional.
std::optional<SettingsPage> pageNamed(const std::optional<std::string>& name) {
    return name ? SettingsPages::named(*name) : std::nullopt;
}
} // namespace

SettingsWindows::SettingsWindows(Prefs& prefs, AppModel& app, AppUpdater& updater, UrlOpener* links,
                                 Panels panels)
    : m_login(QCoreApplication::applicationFilePath().toStdString()) {
    SettingsEnvironment env{prefs, app,           updater,         &m_login,
                            links, &m_activation, panels.closeAll, panels.toggleHome};
    // The pointers are read when the callback runs, so both can be set before either window
    // exists.
    env.showWelcome = [this] { m_welcome->show(); };
    env.showSettings = [this](std::optional<SettingsPage> page) { m_settings->show(page); };
    m_settings = std::make_unique<SettingsWindow>(env);
    m_welcome = std::make_unique<WelcomeWindow>(env);
}

SettingsWindows::~SettingsWindows() = default;

void SettingsWindows::install(AppDelegate::Hooks& hooks, NotchContext& context) {
    hooks.showSettings = [this] { m_settings->show(); };
    hooks.showSettingsPage = [this](const std::optional<std::string>& page) {
        m_settings->show(pageNamed(page));
    };
    hooks.showWelcome = [this] { m_welcome->show(); };
    context.actions.showSettings = [this](std::optional<std::string> page) {
        m_settings->show(pageNamed(page));
    };
}

} // namespace vanto
