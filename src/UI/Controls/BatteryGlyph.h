#pragma once

#include <QColor>
#include <QWidget>
#include <string>

#include "UI/Controls/PaintCache.h"

namespace vanto {

// A drawn battery: outlined body with a coloured fill, a terminal, and a bolt while charging.
class BatteryGlyph : public QWidget {
    Q_OBJECT
public:
    BatteryGlyph(double level, bool charging, bool low, QWidget* parent = nullptr);
    void set(double level, bool charging, bool low);
    // Draws smaller or larger about the centre; the layout keeps the natural size.
    void setScale(double s) {
        m_scale = s;
        update();
    }

    QSize sizeHint() const override { return {28, 12}; }

    // Red when low or below a fifth, green while charging, otherwise white.
    static QColor fillColor(double level, bool charging, bool low);
    // The fill's width in points, from 2 (empty) to 19 (full).
    static double fillWidth(double level);
    static std::string accessibleLabel(double level, bool charging);

    static constexpr double bodyWidth = 25;
    static constexpr double bodyHeight = 12;
    static constexpr double terminalWidth = 1.6;
    static constexpr double width = bodyWidth + 1 + terminalWidth;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void draw(QPainter& p) const;

    double m_level;
    bool m_charging;
    bool m_low;
    double m_scale = 1;
    PaintCache m_cache;
};

} // namespace vanto
