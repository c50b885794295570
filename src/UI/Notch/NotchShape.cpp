/*
 * Fits the radii to the rectangle and traces the outline from the top left down, across and up
 * again.
 */
#include "UI/Notch/NotchShape.h"

#include <algorithm>

namespace vanto {

// The ears are settled first and the bottom corners get the height that is left: 200 by 10 with
// radii 6 and 14 gives 5 and 5.
NotchShape::Effective NotchShape::effective(double w, double h) const {
    const double t = std::max(0.0, std::min({h * 0.5, w * 0.25, topRadius}));
    const double b = std::max(0.0, std::min({h - t, (w - 2 * t) * 0.5, bottomRadius}));
    return {t, b};
}

QPainterPath NotchShape::path(const QRectF& r) const {
    const auto [t, b] = effective(r.width(), r.height());
    const double minX = r.left(), maxX = r.right(), minY = r.top(), maxY = r.bottom();
    QPainterPath p;
    p.moveTo(minX, minY);
    p.quadTo(minX + t, minY, minX + t, minY + t);
    p.lineTo(minX + t, maxY - b);
    p.quadTo(minX + t, maxY, minX + t + b, maxY);
    p.lineTo(maxX - t - b, maxY);
    p.quadTo(maxX - t, maxY, maxX - t, maxY - b);
    p.lineTo(maxX - t, minY + t);
    p.quadTo(maxX - t, minY, maxX, minY);
    p.closeSubpath();
    return p;
}

} // namespace vanto
