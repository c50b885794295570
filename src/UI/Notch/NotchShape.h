#pragma once

#include <QPainterPath>
#include <QRectF>

namespace vanto {

// The outline of the black notch surface: a rectangle hanging from the top edge whose top corners
// flare outward into small concave ears and whose bottom corners are rounded. The body is the
// rectangle narrowed by the ear size on each side; a body W wide with ears e is drawn in W + 2e.
// View coordinates: y grows downward, so the rectangle's top is the display's top edge.
struct NotchShape {
    double topRadius = 0;
    double bottomRadius = 0;

    // The ear size and bottom radius actually drawn in a rectangle of this size.
    struct Effective {
        double ear = 0;
        double bottom = 0;
    };
    Effective effective(double width, double height) const;
    QPainterPath path(const QRectF& rect) const;
};

} // namespace vanto
