#include "UI/Controls/PaintCache.h"

#include <QPainter>
#include <cmath>

namespace vanto {

void PaintCache::paint(QPainter& p, const QRectF& rect, quint64 key,
                       const std::function<void(QPainter&)>& draw) {
    const QTransform t = p.deviceTransform();
    const qreal scale = t.m11();
    if (t.type() > QTransform::TxScale || scale <= 0 || t.m22() != scale) {
        draw(p);
        return;
    }
    const QRectF device = t.mapRect(rect);
    const QPointF origin(std::floor(device.left()), std::floor(device.top()));
    // The same key, size, scale and place within a pixel give the same pixels.
    const QPointF phase = device.topLeft() - origin;
    if (m_image.isNull() || key != m_key || scale != m_scale || device.size() != m_size || phase != m_phase) {
        m_image = QImage(int(std::ceil(phase.x() + device.width())),
                         int(std::ceil(phase.y() + device.height())), QImage::Format_ARGB32_Premultiplied);
        m_image.fill(Qt::transparent);
        QPainter ip(&m_image);
        ip.setRenderHints(p.renderHints());
        ip.setFont(p.font());
        ip.setPen(p.pen());
        ip.setTransform(t * QTransform::fromTranslate(-origin.x(), -origin.y()));
        draw(ip);
        ip.end();
        m_image.setDevicePixelRatio(scale);
        m_key = key;
        m_scale = scale;
        m_size = device.size();
        m_phase = phase;
    }
    p.drawImage(t.inverted().map(origin), m_image);
}

} // namespace vanto
