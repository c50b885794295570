/*
 * Keeps one picture of what a view draws and copies it while nothing it compares has changed.
 * paint() asks place() where the rect lands on the device, redraws on a new key, scale, size or
 * sub-pixel phase, then copies at a whole-pixel origin. Font, pen and render hints are not
 * compared, so the key must stand for them and for all else the callback reads.
 */
#include "UI/Controls/PaintCache.h"

#include <QPainter>
#include <cmath>

namespace vanto {

PaintCache::Place PaintCache::place(const QPainter& p, const QRectF& rect) {
    const QTransform t = p.deviceTransform();
    const qreal scale = t.m11();
    if (t.type() > QTransform::TxScale || scale <= 0 || t.m22() != scale) return {};
    const QRectF device = t.mapRect(rect);
    const QPointF origin(std::floor(device.left()), std::floor(device.top()));
    // A left edge at 10.25 with scale 1.5 lands at 15.375: origin 15, phase 0.375. A width of 20
    // pixels then needs ceil(20.375) = 21 columns.
    return {origin, device.topLeft() - origin, device.size(), scale};
}

QSize PaintCache::Place::pixels() const {
    return {int(std::ceil(phase.x() + size.width())), int(std::ceil(phase.y() + size.height()))};
}

void PaintCache::paint(QPainter& p, const QRectF& rect, quint64 key,
                       const std::function<void(QPainter&)>& draw) {
    const Place at = place(p, rect);
    if (!at) {
        draw(p);
        return;
    }
    const QTransform t = p.deviceTransform();
    // The same key, size, scale and place within a pixel give the same pixels.
    if (m_image.isNull() || key != m_key || at.scale != m_scale || at.size != m_size || at.phase != m_phase) {
        m_image = QImage(at.pixels(), QImage::Format_ARGB32_Premultiplied);
        m_image.fill(Qt::transparent);
        QPainter ip(&m_image);
        ip.setRenderHints(p.renderHints());
        ip.setFont(p.font());
        ip.setPen(p.pen());
        // The painter's transform applies first, then the shift that brings the origin to pixel
        // (0, 0), so the callback draws in its usual coordinates.
        ip.setTransform(t * QTransform::fromTranslate(-at.origin.x(), -at.origin.y()));
        draw(ip);
        ip.end();
        m_image.setDevicePixelRatio(at.scale);
        m_key = key;
        m_scale = at.scale;
        m_size = at.size;
        m_phase = at.phase;
    }
    // drawImage applies the transform again, so the device origin is mapped back to the painter's
    // coordinates first.
    p.drawImage(t.inverted().map(at.origin), m_image);
}

} // namespace vanto
