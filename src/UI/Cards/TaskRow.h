#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <chrono>
#include <functional>

#include "Model/Services/TaskItem.h"

namespace vanto {

// One task of the Tasks card: its tick, its title (struck through once ticked) and when it is due,
// red while overdue. The due text is worked out when the row is drawn, so a long list costs only
// the rows in sight.
class TaskRow : public QWidget {
    Q_OBJECT
public:
    using TimePoint = std::chrono::system_clock::time_point;

    TaskRow(TaskItem task, std::function<TimePoint()> now, QWidget* parent = nullptr);

    const TaskItem& task() const { return m_task; }
    void setTicked(bool ticked);
    bool ticked() const { return m_ticked; }
    QAbstractButton* tickButton() const { return m_tick; }
    // Why ticking or snoozing it did not save, shown in place of the due text; empty: nothing.
    void setRefusal(const QString& reason);
    const QString& refusal() const { return m_refusal; }

    std::function<void(const TaskItem&)> onTick;
    // The context menu, asked for at a screen position; unset in snapshots.
    std::function<void(const TaskItem&, QPoint)> onMenu;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    TaskItem m_task;
    std::function<TimePoint()> m_now;
    bool m_ticked = false;
    bool m_hasDue;
    QString m_refusal;
    QAbstractButton* m_tick;
};

} // namespace vanto
