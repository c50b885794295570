#pragma once

#include <QAbstractButton>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Core/ShelfItem.h"
#include "UI/Controls/Hover.h"

class QMenu;

namespace vanto {

class ShelfModel;

// The small round button that takes a hovered tile off the shelf.
class ShelfRemoveButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ShelfRemoveButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

// One shelved item on the page's strip: its preview (a small page of text, the file's thumbnail
// or its icon), its title, the selection look and, under the pointer, a remove button. A click
// selects, Ctrl or Shift with a click adds or takes out, a double click copies a text or opens
// anything else, a drag takes it out as a copy; its context menu offers the same.
class ShelfTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int tileWidth = 84;
    static constexpr int tileHeight = 100;

    // `onHover` hears the pointer come (true) and go (false) with the tile's middle in `space`.
    ShelfTile(ShelfItem item, ShelfModel& shelf, bool selected, std::function<void(bool, double)> onHover,
              QWidget* space, QWidget* parent = nullptr);

    const ShelfItem& item() const { return m_item; }
    void setItem(ShelfItem item);
    bool selected() const { return m_selected; }
    void setSelected(bool on);
    bool hovered() const { return m_hover.on(); }
    QSize sizeHint() const override { return {tileWidth, tileHeight}; }

    // The tooltip: a file's path (the home folder as "~") and how to use it, a link's URL, the
    // start of a text.
    static QString helpText(const ShelfItem& item, const QString& home);
    // The selection after a click on a tile: with Ctrl or Shift (`extend`) the tile is added or
    // taken out; without, the tile alone, or nothing when it was the only one selected.
    static std::set<Uuid> clicked(const std::set<Uuid>& selection, const Uuid& id, bool extend);
    // The context menu's entries in order; an empty title is a divider.
    static std::vector<QString> menuTitles(const ShelfItem& item);
    // A menu of its own (not the tile's), so it may outlive the tile; it deletes itself on closing.
    static QMenu* contextMenu(const ShelfItem& item, ShelfModel& shelf);
    // The first characters of the text, cut between characters.
    static QString head(const QString& text, int characters);
    // The item's title as far as any view can show it (a text's first line can be a megabyte).
    static QString displayTitle(const ShelfItem& item);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;

private:
    void hoverChanged(bool on);
    double midX() const;
    void paintPreview(QPainter& p, const QRectF& frame);
    static void paintPlaceholder(QPainter& p, const QRectF& box);
    void paintTitle(QPainter& p, const QRectF& frame);

    ShelfItem m_item;
    QString m_title;
    ShelfModel& m_shelf;
    bool m_selected;
    Hover m_hover{*this};
    std::function<void(bool, double)> m_onHover;
    QWidget* m_space;
    ShelfRemoveButton* m_remove;
    QPoint m_pressAt;
    bool m_pressed = false;
    bool m_doubleClicked = false;
};

} // namespace vanto
