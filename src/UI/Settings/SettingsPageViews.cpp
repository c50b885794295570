/*
 * Maps each settings page to a newly built view that works on the given environment.
 */
#include "UI/Settings/SettingsPageViews.h"

#include "UI/Settings/AISettings.h"
#include "UI/Settings/AboutSettings.h"
#include "UI/Settings/AlertSettings.h"
#include "UI/Settings/AwakeSettings.h"
#include "UI/Settings/CalendarSettings.h"
#include "UI/Settings/DisplaySettings.h"
#include "UI/Settings/GeneralSettings.h"
#include "UI/Settings/HomeSettings.h"
#include "UI/Settings/ShelfSettings.h"
#include "UI/Settings/TaskSettings.h"

namespace vanto::SettingsPageViews {

// SidebarRow enables its button by this answer, so it may be true only for pages that make can
// build.
bool exists(SettingsPage) {
    return true;
}

// No parent is passed to the view, so the caller has to place it or delete it.
QWidget* make(SettingsPage page, SettingsEnvironment& env) {
    switch (page) {
    case SettingsPage::general:
        return new GeneralSettings(env);
    case SettingsPage::displays:
        return new DisplaySettings(env);
    case SettingsPage::home:
        return new HomeSettings(env);
    case SettingsPage::calendar:
        return new CalendarSettings(env);
    case SettingsPage::tasks:
        return new TaskSettings(env);
    case SettingsPage::awake:
        return new AwakeSettings(env);
    case SettingsPage::alerts:
        return new AlertSettings(env);
    case SettingsPage::shelf:
        return new ShelfSettings(env);
    case SettingsPage::ai:
        return new AISettings(env);
    case SettingsPage::about:
        return new AboutSettings(env);
    }
    // Reached only by a value outside the enumerators.
    return nullptr;
}

} // namespace vanto::SettingsPageViews
