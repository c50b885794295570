#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <string>

#include "Core/Published.h"
#include "Model/Notch/NotchModel.h"
#include "Model/Services/BatteryState.h"
#include "UI/Controls/HoverButton.h"

class QMimeData;

namespace vanto {

class BatteryGlyph;
class LineText;
class NotchContext;

// One tab of the open panel's header: symbol, title and, from 1 on, a count.
class TabChip : public HoverButton {
    Q_OBJECT
public:
    TabChip(NotchTab tab, bool selected, int badge, std::function<void()> action, QWidget* parent = nullptr);
    void set(bool selected, int badge);
    NotchTab tab() const { return m_tab; }
    bool selected() const { return m_selected; }
    int badge() const { return m_badge; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    NotchTab m_tab;
    bool m_selected;
    int m_badge;
};

// The gear with Settings, Pause or Resume and Quit; in a snapshot the bare glyph.
class SettingsMenu : public QAbstractButton {
    Q_OBJECT
public:
    SettingsMenu(NotchContext* ctx, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void popup();
    NotchContext* m_ctx;
};

// The open panel: a header beside the notch (tabs on the left; battery and gear on the right) over
// the page of the chosen tab. The whole panel takes files, links, text and images for the shelf.
class OpenView : public QWidget {
    Q_OBJECT
public:
    OpenView(NotchModel& model, NotchContext* ctx, QWidget* parent = nullptr);

    // The tabs the header offers.
    static std::vector<NotchTab> visibleTabs(bool shelfEnabled);
    // The battery group's tooltip.
    static std::string batteryHelp(const BatteryState& s);
    // The empty middle of the header, under the notch.
    static double gapWidth(const NotchGeometry& g);
    static double headerHeight(const NotchGeometry& g);
    // Whether a drag offers something the shelf takes.
    static bool accepts(const QMimeData* mime);

    QWidget* page() const { return m_page; }
    std::vector<TabChip*> chips() const;

protected:
    void dragEnterEvent(QDragEnterEvent*) override;
    void dragMoveEvent(QDragMoveEvent*) override;
    void dragLeaveEvent(QDragLeaveEvent*) override;
    void dropEvent(QDropEvent*) override;

private:
    void rebuildChips();
    void refresh();
    void showPage();
    void targeted(bool on);

    NotchModel& m_model;
    NotchContext* m_ctx;
    QWidget* m_chipRow = nullptr;
    QWidget* m_battery = nullptr;
    LineText* m_percent = nullptr;
    BatteryGlyph* m_glyph = nullptr;
    QWidget* m_pageHolder = nullptr;
    QWidget* m_page = nullptr;
    std::optional<NotchTab> m_pageTab;
    SubscriptionBag m_subscriptions;
};

} // namespace vanto
