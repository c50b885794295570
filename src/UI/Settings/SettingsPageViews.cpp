#include "UI/Settings/SettingsPageViews.h"

#include "UI/Settings/AboutSettings.h"
#include "UI/Settings/DisplaySettings.h"
#include "UI/Settings/GeneralSettings.h"
#include "UI/Settings/HomeSettings.h"

namespace vanto::SettingsPageViews {

bool exists(SettingsPage page) {
    switch (page) {
    case SettingsPage::general:
    case SettingsPage::displays:
    case SettingsPage::home:
    case SettingsPage::about:
        return true;
    case SettingsPage::calendar:
    case SettingsPage::tasks:
    case SettingsPage::awake:
    case SettingsPage::alerts:
    case SettingsPage::shelf:
    case SettingsPage::ai:
        return false;
    }
    return false;
}

QWidget* make(SettingsPage page, SettingsEnvironment& env) {
    switch (page) {
    case SettingsPage::general:
        return new GeneralSettings(env);
    case SettingsPage::displays:
        return new DisplaySettings(env);
    case SettingsPage::home:
        return new HomeSettings(env);
    case SettingsPage::about:
        return new AboutSettings(env);
    case SettingsPage::calendar:
    case SettingsPage::tasks:
    case SettingsPage::awake:
    case SettingsPage::alerts:
    case SettingsPage::shelf:
    case SettingsPage::ai:
        return nullptr;
    }
    return nullptr;
}

} // namespace vanto::SettingsPageViews
