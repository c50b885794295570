#pragma once

#include <QObject>
#include <QVariantAnimation>
#include <functional>

class QWidget;

namespace vanto {

// Follows the pointer coming over one widget and going, so views need not handle enter and leave
// themselves: on() while the pointer is over it, amount() easing from 0 to 1 and back over
// `easeMs` (at once when 0), and the widget repainted at every change. A widget drawn for a still
// image never turns on: a render must not show a hover the pointer left by chance.
class Hover : public QObject {
    Q_OBJECT
public:
    explicit Hover(QWidget& widget, int easeMs = 0);

    bool on() const { return m_on; }
    double amount() const { return m_amount; }
    // For what enter and leave events don't tell, such as where the pointer is after a drag.
    void set(bool on);
    // Called once on() has changed and the repaint is asked for.
    std::function<void(bool on)> changed;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_widget;
    bool m_on = false;
    double m_amount = 0;
    QVariantAnimation m_ease;
};

} // namespace vanto
