#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <functional>

class QPainter;

namespace vanto {

// What a view draws, kept as a picture on whole device pixels until its key or the scale changes;
// a repaint copies the picture one to one. Drawing antialiased paths, clips and scaled images
// again on every frame costs far more, and Qt's raster engine hands large ones to its thread pool.
class PaintCache {
public:
    // Where a rect lands in device pixels: the whole pixel it starts in, how far into that pixel it
    // starts, its size there and the scale. Null where the painter turns or shears.
    struct Place {
        QPointF origin;
        QPointF phase;
        QSizeF size;
        qreal scale = 0;
        explicit operator bool() const { return scale > 0; }
        // The picture's size in pixels.
        QSize pixels() const;
    };
    static Place place(const QPainter& p, const QRectF& rect);

    // Draws `rect` through `draw` (in the painter's own coordinates) into the picture when needed,
    // then copies the picture. A turned painter draws straight through.
    void paint(QPainter& p, const QRectF& rect, quint64 key, const std::function<void(QPainter&)>& draw);
    void clear() { m_image = QImage(); }

private:
    QImage m_image;
    quint64 m_key = 0;
    qreal m_scale = 0;
    QSizeF m_size;
    QPointF m_phase;
};

} // namespace vanto
