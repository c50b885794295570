/*
 * Looks up a page's sidebar title and symbol in one table, indexed by the page's enum value.
 */
#include "UI/Settings/SettingsPage.h"

namespace vanto::SettingsPages {

namespace {
struct Row {
    std::string_view title;
    std::string_view symbol;
};
// The rows must follow the order of SettingsPage: tasks has the value 4 and so reads the fifth
// row, "Tasks & Reminders".
constexpr std::array<Row, 10> kRows{{
    {"General", "gearshape"},
    {"Displays", "display.2"},
    {"Home & Widgets", "square.grid.2x2"},
    {"Calendar", "calendar"},
    {"Tasks & Reminders", "checklist"},
    {"Keep Awake", "cup.and.saucer"},
    {"Live Activities", "bell.badge"},
    {"Shelf", "tray.full"},
    {"AI Limits", "sparkles"},
    {"About", "info.circle"},
}};
} // namespace

std::string_view title(SettingsPage page) {
    return kRows[static_cast<std::size_t>(page)].title;
}

std::string_view symbol(SettingsPage page) {
    return kRows[static_cast<std::size_t>(page)].symbol;
}

} // namespace vanto::SettingsPages
