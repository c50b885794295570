#pragma once

#include <QWidget>
#include <functional>

class QHBoxLayout;
class QScrollArea;

namespace vanto {

// The strip of tiles: a row that scrolls sideways without scroll bars (in a still image it is cut
// off at the edge instead), outlined while something is dragged over the panel. A click beside
// the tiles and its "Paste" menu act through the callbacks.
class ShelfStrip : public QWidget {
    Q_OBJECT
public:
    ShelfStrip(std::function<void()> emptyClick, std::function<void()> paste, QWidget* parent = nullptr);
    QHBoxLayout* row() const { return m_rowLayout; }
    QWidget* rowWidget() const { return m_row; }
    QScrollArea* scroller() const { return m_scroll; }
    void setTargeted(bool on);
    bool targeted() const { return m_targeted; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_emptyClick;
    std::function<void()> m_paste;
    QScrollArea* m_scroll;
    QWidget* m_row;
    QHBoxLayout* m_rowLayout;
    bool m_targeted = false;
};

} // namespace vanto
