/*
 * Lays out the shelf page and keeps it in step with the shelf and panel models. User actions go
 * straight to the shelf; its changes and the panel's drop state come back through subscriptions
 * and are gathered into one queued refresh(), which sets what is visible, matches tiles to items,
 * relabels the actions and places the preview card. Thumbnail and icon changes skip that path and
 * only repaint. Hovering runs apart from it, through a single delayed task that changes m_peek and
 * places the card. Both models have to outlive the page.
 */
#include "UI/Shelf/ShelfView.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "Model/Notch/NotchEnvironment.h"
#include "Model/Notch/NotchModel.h"
#include "Model/Services/ShelfModel.h"
#include "UI/Shelf/AirDropZone.h"
#include "UI/Shelf/DropHint.h"
#include "UI/Shelf/ShelfAction.h"
#include "UI/Shelf/ShelfPeek.h"
#include "UI/Shelf/ShelfStrip.h"
#include "UI/Shelf/ShelfTile.h"

namespace vanto {

// Read as m_peek's initial value, so it has to be set before the page is built; the item must also
// be on the shelf for placePeek to show it.
std::optional<ShelfItem> ShelfView::snapshotPeek;

namespace {
constexpr int kColumnWidth = 92, kZoneWithItems = 150, kZoneEmpty = 190;
} // namespace

ShelfView::ShelfView(NotchModel& model, ShelfModel& shelf, std::function<bool(const QMimeData&)> send,
                     QWidget* parent)
    : QWidget(parent), m_model(model), m_shelf(shelf), m_queue(model.environment().queue) {
    setAttribute(Qt::WA_TranslucentBackground);
    ShelfModel* s = &shelf;
    // The parts are made without a parent; adding them to the layouts below makes them children of
    // this page or of its column.
    m_strip = new ShelfStrip([s] { s->selection = std::set<Uuid>{}; }, [s] { s->paste(); });
    m_hint = new DropHint([s] { s->paste(); });
    m_column = new QWidget;
    m_column->setFixedWidth(kColumnWidth);
    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    column->addStretch(1);
    m_paste = new ShelfAction("doc.on.clipboard", QStringLiteral("Paste"),
                              QStringLiteral("Add what you copied: a link, text, an image or files (Ctrl+V)"),
                              [s] { s->paste(); });
    QPointer<ShelfView> self(this);
    m_airDrop =
        new ShelfAction("dot.radiowaves.up.forward", QStringLiteral("AirDrop"), airDropHelp(0), [self, s] {
            if (self) s->airDrop(self->targets());
        });
    m_share =
        new ShelfAction("square.and.arrow.up", QStringLiteral("Share"), QStringLiteral("Share"), [self, s] {
            if (self) s->share(self->targets());
        });
    // Acts on the selection as it is at the click: the selected items if there are some, otherwise
    // the whole shelf. refreshActions words the button by the same test.
    m_clear = new ShelfAction("trash", QStringLiteral("Clear"), {}, [s] {
        if (s->selection().empty())
            s->clear();
        else
            s->remove(s->selection());
    });
    for (ShelfAction* a : actions())
        column->addWidget(a);
    column->addStretch(1);
    // The target reports a drag over it as a drag over the panel, as the panel itself loses it.
    NotchModel* m = &model;
    m_zone = new AirDropZone(
        shelf, [m](bool inside) { m->dropTargeted = inside; }, std::move(send));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(m_strip, 1);
    layout->addWidget(m_hint, 1);
    layout->addWidget(m_column);
    layout->addWidget(m_zone);

    auto later = [this](const auto&) { scheduleRefresh(); };
    m_subscriptions += shelf.items.changes(later);
    m_subscriptions += shelf.selection.changes(later);
    m_subscriptions += model.dropTargeted.changes(later);
    // These changes affect only what is painted, so no refresh is needed: the tiles ask the shelf
    // for their pictures again when they paint.
    auto repaint = [this](const auto&) {
        for (auto& [id, tile] : m_tiles)
            tile->update();
        if (m_peekCard) m_peekCard->update();
    };
    m_subscriptions += shelf.thumbs.changes(repaint);
    m_subscriptions += shelf.iconImages.changes(repaint);
    refresh();
}

ShelfView::~ShelfView() {
    m_peekTask.cancel();
}

QString ShelfView::airDropHelp(std::size_t targets) {
    return QStringLiteral("AirDrop ") +
           (targets == 1 ? QStringLiteral("it") : QString::number(targets) + QStringLiteral(" items"));
}

// Follows the shelf's order, not the map's order by id. An item added since the last refresh has
// no tile yet and is left out.
std::vector<ShelfTile*> ShelfView::tiles() const {
    std::vector<ShelfTile*> out;
    for (const auto& item : m_shelf.items())
        if (auto it = m_tiles.find(item.id); it != m_tiles.end()) out.push_back(it->second);
    return out;
}

// With nothing selected the actions apply to the whole shelf.
std::vector<ShelfItem> ShelfView::targets() const {
    return m_shelf.selection().empty() ? m_shelf.items() : m_shelf.selectedItems();
}

void ShelfView::scheduleRefresh() {
    // Changes are applied on the next turn: a drag that moves onto the sending target makes the
    // panel lose it for a moment and the target take it at once; applying each change as it came
    // would swap the target away under the pointer. It also keeps a tile alive while its own
    // button's click is still being delivered.
    if (m_refreshPending) return;
    m_refreshPending = true;
    QPointer<ShelfView> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self) return;
            // Cleared before the refresh, so a change made while it runs queues another one
            // instead of being lost.
            self->m_refreshPending = false;
            self->refresh();
        },
        Qt::QueuedConnection);
}

// An empty shelf shows the hint beside the wide target. With items, the strip stays and the space
// beside it goes to the action column, or to the narrower target during a drag.
void ShelfView::refresh() {
    const auto& items = m_shelf.items();
    const bool targeted = m_model.dropTargeted();
    const bool empty = items.empty();
    m_strip->setVisible(!empty);
    m_hint->setVisible(empty);
    m_column->setVisible(!empty && !targeted);
    m_zone->setVisible(empty || targeted);
    m_zone->setFixedWidth(empty ? kZoneEmpty : kZoneWithItems);
    m_hint->setTargeted(targeted);
    m_strip->setTargeted(targeted);
    syncTiles(items);
    refreshActions();
    placePeek();
}

// The callback keeps the id and looks the item up when the pointer comes or goes, so the card gets
// the item's current state, and an item that has left the shelf does nothing.
ShelfTile* ShelfView::makeTile(const ShelfItem& item) {
    QPointer<ShelfView> self(this);
    const Uuid id = item.id;
    auto onHover = [self, id](bool entering, double centre) {
        if (!self) return;
        for (const auto& i : self->m_shelf.items())
            if (i.id == id) return self->hover(i, entering, centre);
    };
    return new ShelfTile(item, m_shelf, m_shelf.selection().count(id) > 0, onHover, this,
                         m_strip->rowWidget());
}

// Tiles are reused by id, so one under the pointer keeps its hover and press state. With tiles A
// and B and items B and C, B moves to next, C is made, and A stays behind in m_tiles as the one to
// drop. Ids have to be unique within items.
void ShelfView::syncTiles(const std::vector<ShelfItem>& items) {
    std::map<Uuid, ShelfTile*> next;
    for (const auto& item : items) {
        ShelfTile* tile;
        if (auto it = m_tiles.find(item.id); it != m_tiles.end()) {
            tile = it->second;
            m_tiles.erase(it);
            if (!(tile->item() == item)) tile->setItem(item);
        } else {
            tile = makeTile(item);
        }
        tile->setSelected(m_shelf.selection().count(item.id) > 0);
        next[item.id] = tile;
    }
    for (auto& [id, gone] : m_tiles) {
        // Hidden at once because deleteLater only takes effect when control returns to the event
        // loop.
        gone->hide();
        gone->deleteLater();
    }
    QHBoxLayout* row = m_strip->row();
    // Deleting a layout item leaves its widget alone, so the row can be emptied and filled again
    // in the shelf's order.
    while (QLayoutItem* li = row->takeAt(0))
        delete li;
    for (const auto& item : items)
        row->addWidget(next[item.id]);
    m_tiles = std::move(next);
}

void ShelfView::refreshActions() {
    const auto list = targets();
    const bool selected = !m_shelf.selection().empty();
    m_airDrop->set("dot.radiowaves.up.forward", QStringLiteral("AirDrop"), airDropHelp(list.size()));
    m_airDrop->setEnabled(m_shelf.canAirDrop());
    m_share->setEnabled(m_shelf.canShare() && !m_shelf.shareURLs(list).empty());
    if (selected)
        m_clear->set("minus.circle", QStringLiteral("Remove"),
                     QStringLiteral("Take the selected items off the shelf"));
    else
        m_clear->set("trash", QStringLiteral("Clear"),
                     QStringLiteral("Clear the shelf (your files stay where they are)"));
}

// Each call replaces the waiting task, so a pointer that leaves within 0.45 s shows no card. Going
// from tile A to B, leaving A plans to hide its card after 0.08 s; entering B cancels that and, as
// a card is still up, switches after only 0.05 s.
void ShelfView::hover(const ShelfItem& item, bool entering, double centre) {
    m_peekTask.cancel();
    QPointer<ShelfView> self(this);
    if (entering) {
        m_peekTask = m_queue.after(Seconds(m_peek ? switchDelay : showDelay), [self, item, centre] {
            if (!self) return;
            // True when the tile lies in the left half, and placePeek then puts the card at the
            // right edge, away from the tile: at a width of 600, a centre of 136 is less than 300.
            self->m_peekOnLeft = self->m_shelfWidth / 2 > centre;
            self->m_peek = item;
            self->placePeek();
        });
    } else if (m_peek && m_peek->id == item.id) {
        m_peekTask = m_queue.after(Seconds(hideDelay), [self] {
            if (!self) return;
            self->m_peek.reset();
            self->placePeek();
        });
    }
}

// A drag hides the card but leaves m_peek set, so the card can return when the drag ends. The item
// is looked up afresh, so the card shows its current state and hides once it has left the shelf.
void ShelfView::placePeek() {
    std::optional<ShelfItem> shown;
    if (m_peek && !m_model.dropTargeted())
        for (const auto& item : m_shelf.items())
            if (item.id == m_peek->id) shown = item;
    if (!shown) {
        if (m_peekCard) m_peekCard->hide();
        return;
    }
    if (!m_peekCard)
        m_peekCard = new ShelfPeek(*shown, m_shelf, this);
    else
        m_peekCard->setItem(*shown);
    const int w = ShelfPeek::cardWidth + 12;
    m_peekCard->setGeometry(m_peekOnLeft ? width() - w : 0, 0, w, height());
    m_peekCard->raise();
    m_peekCard->show();
}

// The card is in no layout, so it has to be placed again by hand at each new size.
void ShelfView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    m_shelfWidth = width();
    placePeek();
}

} // namespace vanto
