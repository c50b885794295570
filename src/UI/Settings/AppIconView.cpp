/*
 * Paints the application's icon in code at a fixed square size, with its measures taken as
 * fractions of the widget so that they scale with it.
 */
#include "UI/Settings/AppIconView.h"

#include <QLinearGradient>
#include <QPainter>

#include "UI/Notch/NotchShape.h"

namespace vanto {

AppIconView::AppIconView(int size, QWidget* parent) : QWidget(parent) {
    setFixedSize(size, size);
    setAttribute(Qt::WA_TranslucentBackground);
}

void AppIconView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // At size 100 the tile spans 6 to 94 and is 88 wide, which gives corners of radius 19.36 and a
    // notch 44 wide and 14.08 high.
    const QRectF tile =
        QRectF(rect()).adjusted(width() * 0.06, width() * 0.06, -width() * 0.06, -width() * 0.06);
    QLinearGradient g(tile.topLeft(), tile.bottomLeft());
    g.setColorAt(0, QColor::fromRgbF(0.16f, 0.2f, 0.36f));
    g.setColorAt(1, QColor::fromRgbF(0.45f, 0.3f, 0.55f));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    const qreal radius = tile.width() * 0.22;
    p.drawRoundedRect(tile, radius, radius);
    const qreal w = tile.width() * 0.5;
    const qreal h = tile.height() * 0.16;
    const QRectF notch(tile.center().x() - w / 2, tile.top(), w, h);
    // Cuts off whatever the notch path draws outside the tile's rectangle.
    p.setClipRect(tile);
    p.setBrush(Qt::black);
    p.drawPath(NotchShape{h * 0.4, h * 0.7}.path(notch));
}

} // namespace vanto
