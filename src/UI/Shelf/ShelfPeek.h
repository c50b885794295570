#pragma once

#include <QWidget>
#include <optional>
#include <string>

#include "Core/ShelfItem.h"

namespace vanto {

class ShelfModel;

// The preview card beside a hovered tile: a large preview (the file's thumbnail or icon, the
// link, a page of the text), the title, what is known of a file (its type, size and pixel size)
// and a hint. It only draws: clicks go through to what lies below.
class ShelfPeek : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardWidth = 324;

    ShelfPeek(ShelfItem item, ShelfModel& shelf, QWidget* parent = nullptr);
    const ShelfItem& item() const { return m_item; }
    void setItem(ShelfItem item);

    // A found file's type, its size (not for a folder) and its pixel size, one a line; nothing for
    // anything else or when none is known.
    static std::optional<QString> detail(const ShelfItem& item, ShelfModel& shelf);
    // "width × height" of an image file, read from its header.
    static std::optional<QString> pixelSize(const QString& path);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void paintPreview(QPainter& p, const QRectF& frame);
    void paintText(QPainter& p, const QRectF& column);

    ShelfItem m_item;
    QString m_title;
    ShelfModel& m_shelf;
    std::optional<QString> m_detail;
};

} // namespace vanto
