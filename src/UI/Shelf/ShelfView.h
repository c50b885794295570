#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "Core/Published.h"
#include "Core/ShelfItem.h"
#include "Ports/MainQueue.h"

class QMimeData;

namespace vanto {

class AirDropZone;
class DropHint;
class NotchModel;
class ShelfAction;
class ShelfModel;
class ShelfPeek;
class ShelfStrip;
class ShelfTile;

// The open panel's Shelf page: the strip of tiles with the action column beside it (the sending
// target in its place while something is dragged over the panel), the preview card of the tile
// the pointer rests on, and for an empty shelf the drop hint beside the sending target. It reads
// the shelf and the panel's drop state and changes the shelf only through the shelf's operations.
class ShelfView : public QWidget {
    Q_OBJECT
public:
    // `send` hands a drop on the sending target on; without it that target takes no drops.
    ShelfView(NotchModel& model, ShelfModel& shelf, std::function<bool(const QMimeData&)> send = {},
              QWidget* parent = nullptr);
    ~ShelfView() override;

    // The item whose card a new page shows at once, without a pointer (for still images).
    static std::optional<ShelfItem> snapshotPeek;
    static constexpr double showDelay = 0.45, switchDelay = 0.05, hideDelay = 0.08;

    // A tile's pointer came (entering) or went, with the tile's middle in this page's coordinates.
    void hover(const ShelfItem& item, bool entering, double centre);
    // "AirDrop it" or "AirDrop 3 items".
    static QString airDropHelp(std::size_t targets);

    const std::optional<ShelfItem>& peek() const { return m_peek; }
    bool peekOnLeft() const { return m_peekOnLeft; }
    ShelfPeek* peekCard() const { return m_peekCard; }
    std::vector<ShelfTile*> tiles() const;
    ShelfStrip* strip() const { return m_strip; }
    QWidget* actionColumn() const { return m_column; }
    std::vector<ShelfAction*> actions() const { return {m_paste, m_airDrop, m_share, m_clear}; }
    AirDropZone* airDropZone() const { return m_zone; }
    DropHint* dropHint() const { return m_hint; }
    // Applies the shelf's and the panel's state now instead of on the next turn.
    void refresh();

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void scheduleRefresh();
    void syncTiles(const std::vector<ShelfItem>& items);
    void refreshActions();
    void placePeek();
    std::vector<ShelfItem> targets() const;
    ShelfTile* makeTile(const ShelfItem& item);

    NotchModel& m_model;
    ShelfModel& m_shelf;
    MainQueue& m_queue;
    ShelfStrip* m_strip;
    DropHint* m_hint;
    QWidget* m_column;
    ShelfAction* m_paste;
    ShelfAction* m_airDrop;
    ShelfAction* m_share;
    ShelfAction* m_clear;
    AirDropZone* m_zone;
    ShelfPeek* m_peekCard = nullptr;
    std::map<Uuid, ShelfTile*> m_tiles;
    std::optional<ShelfItem> m_peek = snapshotPeek;
    bool m_peekOnLeft = true;
    WorkItem m_peekTask;
    double m_shelfWidth = 600;
    bool m_refreshPending = false;
    SubscriptionBag m_subscriptions;
};

} // namespace vanto
