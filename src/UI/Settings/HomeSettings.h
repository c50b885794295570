#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "Core/Published.h"
#include "Model/Shell/PrefsEnums.h"
#include "UI/Settings/SettingsForm.h"

namespace vanto {

class Prefs;
struct SettingsEnvironment;

// The settings page of the home row: which cards it shows, in which order and how wide, and the
// options of the Now Playing, Timer and Mirror cards.
class HomeSettings : public SettingsForm {
    Q_OBJECT
public:
    explicit HomeSettings(SettingsEnvironment& env, QWidget* parent = nullptr);

    static std::string_view symbol(HomeWidget widget);
    // The cards not on the home row, in their own order.
    static std::vector<HomeWidget> hidden(const std::vector<HomeWidget>& widgets);
    // The list after the entry at `from` is moved to the gap `offset` (0 before the first entry,
    // n after the last), counted in the list before the move.
    static std::vector<HomeWidget> move(std::vector<HomeWidget> widgets, std::size_t from,
                                        std::size_t offset);

private:
    void buildHidden(const std::vector<HomeWidget>& widgets);
    void buildOptions(SettingsEnvironment& env);

    Prefs& m_prefs;
    FormSection* m_hidden = nullptr;
    SubscriptionBag m_bag;
};

} // namespace vanto
