#pragma once

#include <QPoint>

class QMenu;

namespace vanto {

class RemindersService;
struct TaskItem;

// The context menu of a task row: done, two snoozes and delete. The menu belongs to nobody but
// itself and acts on the service with a copy of the task, so it outlives a row or panel that goes
// while it is open.
class TaskMenu {
public:
    // The menu, not yet shown; it deletes itself once closed.
    static QMenu* build(RemindersService& reminders, const TaskItem& task);
    static void show(RemindersService& reminders, const TaskItem& task, QPoint globalPos);
};

} // namespace vanto
