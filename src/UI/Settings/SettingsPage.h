#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "Model/Shell/PrefsEnums.h"

namespace vanto {

// The settings window's pages, in sidebar order; the raw strings are also the page names that the
// `settings` URL command takes.
enum class SettingsPage { general, displays, home, calendar, tasks, awake, alerts, shelf, ai, about };

template <> struct EnumNames<SettingsPage> {
    static constexpr std::array<std::string_view, 10> names{
        "general", "displays", "home", "calendar", "tasks", "awake", "alerts", "shelf", "ai", "about"};
};

namespace SettingsPages {
// The sidebar title and symbol of a page.
std::string_view title(SettingsPage page);
std::string_view symbol(SettingsPage page);
// The page named exactly so, or none.
inline std::optional<SettingsPage> named(std::string_view raw) {
    return fromRaw<SettingsPage>(raw);
}
} // namespace SettingsPages

} // namespace vanto
