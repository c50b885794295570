#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <string>
#include <string_view>

#include "Ports/Image.h"

class QPainter;

namespace vanto {

struct Color;

// Small drawing helpers shared by the notch views.
namespace Paint {
QColor qcolor(const Color& c);
inline QColor white(double alpha) {
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}
inline QColor black(double alpha) {
    return QColor::fromRgbF(0, 0, 0, float(alpha));
}
inline QString qstr(const std::string& s) {
    return QString::fromStdString(s);
}
// A tooltip that shows outside text as it stands: Qt guesses markup in tooltips, so the text goes
// escaped inside a paragraph that keeps its spaces and line breaks.
inline QString plainToolTip(const QString& text) {
    if (text.isEmpty()) return {};
    return QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

// A capsule (a rounded rectangle whose radius is half the shorter side).
// The model's image as a QImage over its pixels, without copying: valid while the handle is held.
// Null for a null handle or one without pixels.
QImage image(const ImagePtr& img);

// Device pixels per point where the painter draws: the device's ratio, or the painter's own scale
// when a view is rendered into a larger picture. Pictures made at this ratio are copied one to one.
qreal pixelRatio(const QPainter& p);

QPainterPath capsule(const QRectF& r);
QPainterPath rounded(const QRectF& r, qreal radius);
// Fills `rounded(r, radius)` antialiased, as fillPath would, from a picture kept per size, colour
// and scale: a large antialiased fill costs a frame far more (Qt's raster engine hands it to its
// thread pool) than copying the same pixels.
void fillRounded(QPainter& p, const QRectF& r, qreal radius, const QColor& color);
void fillCapsule(QPainter& p, const QRectF& r, const QColor& color);

// The symbol's glyph at a pixel size, turned as its table entry asks. An unknown name draws a small
// ring so the gap is visible, and is logged once.
void drawSymbol(QPainter& p, std::string_view name, qreal px, const QRectF& rect, const QColor& color,
                Qt::Alignment align = Qt::AlignCenter);
QSizeF symbolSize(std::string_view name, qreal px);
bool hasSymbol(std::string_view name);

// Text with digits of equal width: each digit takes the advance of the widest digit.
qreal textWidth(const QFont& font, const QString& text, bool monospacedDigits);
void drawText(QPainter& p, const QFont& font, const QString& text, const QPointF& baselineLeft,
              bool monospacedDigits);
} // namespace Paint

} // namespace vanto
