#pragma once

#include <QWidget>

#include "Core/Published.h"
#include "UI/Settings/SettingsSelection.h"

class QVBoxLayout;

namespace vanto {

struct SettingsEnvironment;
class SettingsSidebar;

// The settings window's content: the sidebar, a divider and the chosen page, which is made anew
// each time the choice changes.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 560;

    SettingsView(SettingsSelection& selection, SettingsEnvironment& env, QWidget* parent = nullptr);

    SettingsSidebar& sidebar() const { return *m_sidebar; }
    // The page on show.
    QWidget* page() const { return m_page; }

private:
    void showPage(SettingsPage page);

    SettingsEnvironment& m_env;
    SettingsSidebar* m_sidebar;
    QVBoxLayout* m_detail;
    QWidget* m_page = nullptr;
    SubscriptionBag m_bag;
};

} // namespace vanto
