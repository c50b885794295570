/*
 * Repaints whenever the model's shape size or mode changes, and reads size and radius from the
 * model in each paint, so the view keeps no geometry of its own.
 */
#include "Notch/NotchRootView.h"

#include <QPainter>
#include <QPainterPath>

#include "Notch/NotchModel.h"

namespace vanto {

NotchRootView::NotchRootView(NotchModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    setAttribute(Qt::WA_TranslucentBackground);
    m_subscriptions += model.shapeSize.changes([this](const Size&) { update(); });
    m_subscriptions += model.mode.changes([this](const NotchMode&) { update(); });
}

void NotchRootView::paintEvent(QPaintEvent*) {
    const Size s = m_model.shapeSize();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Centred across the widget and flush with its top: a shape 200 wide in a widget 300 wide
    // starts at x = 50.
    const QRectF shape((width() - s.width) / 2.0, 0, s.width, s.height);
    const qreal r = m_model.bottomRadius();
    QPainterPath path;
    path.moveTo(shape.topLeft());
    path.lineTo(shape.topRight());
    path.lineTo(shape.right(), shape.bottom() - r);
    // The square corner is the curve's control point, so the edge bends between the points r
    // before and r after it.
    path.quadTo(shape.bottomRight(), QPointF(shape.right() - r, shape.bottom()));
    path.lineTo(shape.left() + r, shape.bottom());
    path.quadTo(shape.bottomLeft(), QPointF(shape.left(), shape.bottom() - r));
    path.closeSubpath();
    p.fillPath(path, Qt::black);
}

} // namespace vanto
