/*
 * Watches a widget's enter and leave events through an event filter and turns them into a flag and
 * an eased amount.
 */
#include "UI/Controls/Hover.h"

#include <QEvent>
#include <QWidget>

#include "UI/Controls/Snapshot.h"

namespace vanto {

Hover::Hover(QWidget& widget, int easeMs) : m_widget(widget) {
    m_ease.setDuration(easeMs);
    m_ease.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_ease, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_amount = v.toDouble();
        m_widget.update();
    });
    widget.installEventFilter(this);
}

void Hover::set(bool on) {
    // Only turning on is blocked for a snapshot; turning off still works.
    if (on && Snapshot::isSet(&m_widget)) return;
    if (on == m_on) return;
    m_on = on;
    if (m_ease.duration() > 0) {
        m_ease.stop();
        // Starts from the current amount, so a pointer that leaves at 0.4 eases back from there
        // without a jump.
        m_ease.setStartValue(m_amount);
        m_ease.setEndValue(on ? 1.0 : 0.0);
        m_ease.start();
    } else {
        m_amount = on ? 1 : 0;
    }
    m_widget.update();
    if (changed) changed(on);
}

bool Hover::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_widget) {
        if (event->type() == QEvent::Enter)
            set(true);
        else if (event->type() == QEvent::Leave)
            set(false);
    }
    // The widget still gets its events.
    return false;
}

} // namespace vanto
