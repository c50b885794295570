#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Published.h"
#include "Model/Shell/PrefsEnums.h"
#include "UI/Controls/Hover.h"
#include "UI/Controls/PanelMenu.h"
#include "UI/Controls/Spring.h"

namespace vanto {

class NotchContext;
class NotchModel;
class Prefs;

// The small handle above a card that drags it to a new place; right-click offers its sizes.
class Grip : public QWidget {
    Q_OBJECT
public:
    Grip(HomeWidget widget, NotchModel& model, NotchContext* ctx, QWidget* parent = nullptr);
    HomeWidget widget() const { return m_widget; }
    bool hovered() const { return m_hover.on(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;

private:
    void startDrag();
    HomeWidget m_widget;
    NotchModel& m_model;
    NotchContext* m_ctx;
    Hover m_hover{*this, 120};
    QPoint m_pressAt;
    bool m_pressed = false;
};

// A card's menu: its size, hiding it, and the settings of the home row.
class WidgetMenu : public PanelMenu {
    Q_OBJECT
public:
    // owner: the view that opens it (see PanelMenu).
    WidgetMenu(HomeWidget widget, Prefs& prefs, NotchContext* ctx, QWidget* owner = nullptr);
};

// The drop target of one card while another card of the row is dragged over it.
struct WidgetDrop {
    HomeWidget target;
    NotchModel& model;
    Prefs& prefs;

    // Only a card of this row is taken; plain text from elsewhere never is.
    bool validateDrop() const;
    void dropEntered() const;
    bool performDrop() const;
    // Clears the dragged card once the primary button is up, checking every 0.15 s; it ends drags
    // dropped outside any card. The watch stops with `context`.
    static void watchForEnd(NotchModel& model, QObject* context);
};

// A round chevron over an edge of the row that pages one card at a time.
class HomeArrow : public QAbstractButton {
    Q_OBJECT
public:
    HomeArrow(bool left, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override;

private:
    bool m_left;
};

// The Home page: one card per entry of the home row at its width, scrolling sideways with edge
// fades and paging arrows when the row is wider than the page; cards reorder by their grips.
class HomeView : public QWidget {
    Q_OBJECT
public:
    // The page pads itself by this much left and right so the arrows can stand over its edges.
    static constexpr int pageMargin = 18;

    HomeView(NotchModel& model, NotchContext* ctx, QWidget* parent = nullptr);
    ~HomeView() override;

    // The card view for an entry of the row.
    static QWidget* widget(HomeWidget w, NotchContext* ctx, NotchModel& model);

    // The card at the leading edge of the scrolled row; assigning it scrolls there.
    std::optional<HomeWidget> first() const { return m_first; }
    void setFirst(std::optional<HomeWidget> w, bool animated = true);
    double pageWidth() const;
    double offset() const { return m_offset.value(); }
    bool isOverflowing() const { return m_overflow; }
    HomeArrow* leadingArrow() const { return m_leftArrow; }
    HomeArrow* trailingArrow() const { return m_rightArrow; }
    // The cards in row order.
    std::vector<QWidget*> cards() const;
    std::vector<Grip*> grips() const;

protected:
    void resizeEvent(QResizeEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dragMoveEvent(QDragMoveEvent*) override;
    void dragLeaveEvent(QDragLeaveEvent*) override;
    void dropEvent(QDropEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    struct Slot;
    using Key = std::pair<HomeWidget, int>;

    void relayout(bool animated);
    void place();
    void updateChrome();
    // Arrows fade in and out as they come and go.
    void fadeArrow(HomeArrow* arrow, bool shown);
    void snap();
    std::optional<HomeWidget> cardAt(QPoint pos) const;
    double cardWidth(HomeWidget w) const;
    double maxOffset() const;
    bool snapshot() const;

    NotchModel& m_model;
    NotchContext* m_ctx;
    Prefs& m_prefs;
    std::optional<HomeWidget> m_first;
    QWidget* m_empty = nullptr;
    QWidget* m_viewport = nullptr;
    QWidget* m_row = nullptr;
    QWidget* m_fade = nullptr;
    HomeArrow* m_leftArrow = nullptr;
    HomeArrow* m_rightArrow = nullptr;
    std::map<Key, std::unique_ptr<Slot>> m_slots;
    std::vector<Key> m_order;
    std::vector<double> m_widths;
    double m_content = 0;
    bool m_overflow = false;
    Spring m_offset;
    SpringTicker m_ticker;
    QTimer m_snapTimer;
    std::optional<HomeWidget> m_entered;
    SubscriptionBag m_subscriptions;
};

} // namespace vanto
