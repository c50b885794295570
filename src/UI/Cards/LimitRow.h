#pragma once

#include <QColor>
#include <QWidget>
#include <chrono>

#include "Core/AIUsage.h"

namespace vanto {

// One usage limit: its title and percentage, a bar of the share used and when the limit resets.
class LimitRow : public QWidget {
    Q_OBJECT
public:
    using TimePoint = std::chrono::system_clock::time_point;

    LimitRow(QString title, RateWindow window, QColor color, TimePoint now, QWidget* parent = nullptr);

    // "Resets in 2 h 5 min", "Resets Fri 9:00 AM", "Reset · nothing used since", or empty.
    static QString resetText(const RateWindow& window, TimePoint now);
    // "5-hour limit: 42% used, 58% left".
    static QString help(const QString& title, double used);
    // Red from 90 %, orange from 70 %, else the tool's colour; judged on the unrounded share.
    static QColor barColor(double used, QColor color);
    // The filled part of a bar of that width: the share used, never less than a 4 pt stub.
    static double fillWidth(double used, double width);

    QString percentText() const;
    const QString& reset() const { return m_reset; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_title;
    double m_used;
    QColor m_color;
    QString m_reset;
};

} // namespace vanto
