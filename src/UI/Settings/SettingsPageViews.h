#pragma once

#include "UI/Settings/SettingsPage.h"

class QWidget;

namespace vanto {

struct SettingsEnvironment;

// The view of each settings page, made fresh whenever the page is chosen.
namespace SettingsPageViews {
// Whether this build has the page's view; a page without one can't be chosen.
bool exists(SettingsPage page);
// The page's view, or null when it has none.
QWidget* make(SettingsPage page, SettingsEnvironment& env);
} // namespace SettingsPageViews

} // namespace vanto
