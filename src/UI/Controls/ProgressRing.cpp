#include "UI/Controls/ProgressRing.h"

#include <QPainter>
#include <cmath>

namespace vanto {

double ProgressRing::arcFraction(double progress) {
    if (std::isnan(progress)) return 0.001;
    return std::max(std::min(progress, 1.0), 0.001);
}

ProgressRing::ProgressRing(double progress, QColor color, double lineWidth, QWidget* parent)
    : QWidget(parent), m_progress(progress), m_color(color), m_lineWidth(lineWidth) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void ProgressRing::setProgress(double progress) {
    if (progress == m_progress) return;
    m_progress = progress;
    update();
}

void ProgressRing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The stroke stays inside the square: a circle as wide as the square would lose its outer half.
    const qreal side = std::max<qreal>(0, std::min(width(), height()) - m_lineWidth);
    const QRectF circle((width() - side) / 2, (height() - side) / 2, side, side);
    QColor track = m_color;
    track.setAlphaF(m_color.alphaF() * 0.25f);
    p.setPen(QPen(track, m_lineWidth, Qt::SolidLine, Qt::FlatCap));
    p.drawEllipse(circle);
    p.setPen(QPen(m_color, m_lineWidth, Qt::SolidLine, Qt::RoundCap));
    // Qt counts angles counter-clockwise from three o'clock in sixteenths of a degree.
    const int span = -int(std::round(arcFraction(m_progress) * 360 * 16));
    p.drawArc(circle, 90 * 16, span);
}

} // namespace vanto
