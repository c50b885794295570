#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "Core/Published.h"
#include "Model/Shell/PrefsEnums.h"

class QButtonGroup;

namespace vanto {

class Prefs;

// The home row's cards in their stored order, one row each with its size choice and a hide
// button; a row dragged up or down moves its card there. Every change is written to the settings
// at once, and the list follows the settings as they are published from anywhere.
class HomeWidgetList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 34;
    static constexpr int kPadding = 4; // above the first row and below the last

    explicit HomeWidgetList(Prefs& prefs, QWidget* parent = nullptr);

    // max(n, 1) rows and the padding: the list never scrolls.
    static int heightFor(std::size_t count) {
        return int(std::max<std::size_t>(count, 1)) * kRowHeight + 2 * kPadding;
    }
    // The gap between rows nearest to a height in the list: 0 above the first row, n below the last.
    int offsetAt(int y) const;
    // The row of the given place, for tests and drags.
    QWidget* rowAt(std::size_t index) const;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void rebuild(const std::vector<HomeWidget>& widgets);
    QWidget* makeRow(HomeWidget widget);
    void placeRows();
    void showSizes();
    void endDrag();

    Prefs& m_prefs;
    std::vector<HomeWidget> m_widgets;
    std::vector<QWidget*> m_rows;
    std::vector<QButtonGroup*> m_sizes;
    // The row pressed, where in it, and once the pointer has moved far enough, the drag.
    std::optional<std::size_t> m_pressed;
    QPoint m_pressAt;
    bool m_dragging = false;
    int m_dropOffset = -1;
    SubscriptionBag m_bag;
};

} // namespace vanto
