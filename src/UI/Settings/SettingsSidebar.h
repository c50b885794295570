#pragma once

#include <QAbstractButton>
#include <vector>

#include "Core/Published.h"
#include "UI/Settings/SettingsSelection.h"

namespace vanto {

// One page's row in the sidebar: its symbol and title, tinted while it is the chosen page.
class SidebarRow : public QAbstractButton {
    Q_OBJECT
public:
    SidebarRow(SettingsPage page, QWidget* parent = nullptr);
    SettingsPage page() const { return m_page; }
    QSize sizeHint() const override { return {170, 30}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    SettingsPage m_page;
};

// The settings window's left column: the application's name and one row per page.
class SettingsSidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 190;
    explicit SettingsSidebar(SettingsSelection& selection, QWidget* parent = nullptr);
    SidebarRow* row(SettingsPage page) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<SidebarRow*> m_rows;
    SubscriptionBag m_bag;
};

} // namespace vanto
