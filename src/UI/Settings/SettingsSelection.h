#pragma once

#include "Core/Published.h"
#include "UI/Settings/SettingsPage.h"

namespace vanto {

// The page the settings window shows. Kept by the window's controller, so the choice survives
// closing and reopening the window.
struct SettingsSelection {
    Published<SettingsPage> page{SettingsPage::general};
};

} // namespace vanto
