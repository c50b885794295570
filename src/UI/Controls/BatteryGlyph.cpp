/*
 * Draws a battery from a level, two flags and a scale. set() stores the raw level and renews the
 * accessible name, and the static helpers turn the level into a colour and a width when draw()
 * runs. paintEvent() goes through the cache, with a key made of the four values that draw() reads.
 */
#include "UI/Controls/BatteryGlyph.h"

#include <QHashFunctions>
#include <QPainter>
#include <cmath>

#include "Core/Format.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Palette.h"

namespace vanto {

// A level that is not a number draws as an empty battery.
static double finite(double level) {
    // Positive infinity counts as full; negative infinity and NaN count as 0.
    return std::isfinite(level) ? level : (std::isinf(level) && level > 0 ? 1 : 0);
}

// The order decides: low wins over charging, so a low battery on the charger stays red, while one
// at 0.1 that charges without the low flag is green.
QColor BatteryGlyph::fillColor(double level, bool charging, bool low) {
    if (low) return Paint::qcolor(Palette::systemRed());
    if (charging) return Paint::qcolor(Palette::systemGreen());
    if (finite(level) < 0.2) return Paint::qcolor(Palette::systemRed());
    return Qt::white;
}

// Half full gives 9.5. A level of 0.05 would give 0.95 and is raised to 2, so a sliver of colour
// always shows.
double BatteryGlyph::fillWidth(double level) {
    level = finite(level);
    if (level <= 0) return 2;
    if (level > 1) return 19;
    return std::max(level * 19, 2.0);
}

std::string BatteryGlyph::accessibleLabel(double level, bool charging) {
    return "Battery " + Format::percent(level) + (charging ? ", charging" : "");
}

BatteryGlyph::BatteryGlyph(double level, bool charging, bool low, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(int(std::ceil(width)), int(bodyHeight));
    set(level, charging, low);
}

void BatteryGlyph::set(double level, bool charging, bool low) {
    m_level = level;
    m_charging = charging;
    m_low = low;
    setAccessibleName(QString::fromStdString(accessibleLabel(level, charging)));
    update();
}

void BatteryGlyph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A new value that draw() depends on must be added here too, or the key stays the same when it
    // changes.
    const quint64 key = qHashMulti(0, m_level, m_charging, m_low, m_scale);
    m_cache.paint(p, rect(), key, [this](QPainter& q) { draw(q); });
}

void BatteryGlyph::draw(QPainter& p) const {
    // Moving the centre to the origin and back keeps the glyph centred while it scales.
    if (m_scale != 1) {
        p.translate(QRectF(rect()).center());
        p.scale(m_scale, m_scale);
        p.translate(-QRectF(rect()).center());
    }
    const double top = (height() - bodyHeight) / 2;
    const QRectF body(0, top, bodyWidth, bodyHeight);
    p.setPen(QPen(Paint::white(0.5), 1.2));
    p.setBrush(Qt::NoBrush);
    // The inset is half the 1.2 pen, which keeps the whole stroke inside the body.
    p.drawPath(Paint::rounded(body.adjusted(0.6, 0.6, -0.6, -0.6), 3.5));
    p.setPen(Qt::NoPen);
    p.fillPath(Paint::rounded(QRectF(2, top + 2, fillWidth(m_level), bodyHeight - 4), 2),
               fillColor(m_level, m_charging, m_low));
    p.fillPath(Paint::rounded(QRectF(bodyWidth + 1, top + (bodyHeight - 4.5) / 2, terminalWidth, 4.5), 1),
               Paint::white(0.5));
    if (m_charging) {
        // A slightly larger dark bolt, set 0.6 lower, goes first so that the white one stands out
        // against a light fill.
        Paint::drawSymbol(p, "bolt.fill", 9.5, body.translated(0, 0.6), Paint::black(0.6));
        Paint::drawSymbol(p, "bolt.fill", 9, body, Qt::white);
    }
}

} // namespace vanto
