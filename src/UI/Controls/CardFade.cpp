#include "UI/Controls/CardFade.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

#include "UI/Controls/Card.h"

namespace vanto {

namespace {
// The card's fill over the black surface, blended by the same painter that draws the card.
QColor cardOnSurface() {
    static const QColor color = [] {
        QImage px(1, 1, QImage::Format_ARGB32_Premultiplied);
        px.fill(Qt::black);
        QPainter p(&px);
        p.fillRect(px.rect(), Card::fill());
        p.end();
        return QColor(px.pixel(0, 0));
    }();
    return color;
}
} // namespace

CardFade::CardFade(QWidget* over, double share) : QWidget(over), m_share(share) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(over->rect());
    raise();
    over->installEventFilter(this);
}

bool CardFade::eventFilter(QObject* watched, QEvent* e) {
    if (watched == parent()) {
        if (e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        // A child added later (the list's viewport) would otherwise stack above the fade.
        if (e->type() == QEvent::ChildAdded || e->type() == QEvent::ChildPolished) raise();
    }
    return QWidget::eventFilter(watched, e);
}

void CardFade::paintEvent(QPaintEvent*) {
    const double h = height();
    const double top = std::floor(h * (1 - m_share));
    if (h <= 0 || top >= h) return;
    QLinearGradient g(0, 0, 0, h);
    QColor clear = cardOnSurface();
    clear.setAlpha(0);
    g.setColorAt(1 - m_share, clear);
    g.setColorAt(1, cardOnSurface());
    QPainter p(this);
    p.fillRect(QRectF(0, top, width(), h - top), g);
}

} // namespace vanto
