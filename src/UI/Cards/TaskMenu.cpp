/*
 * Builds a task's context menu and opens it at a screen position. Each action holds its own copy
 * of the task and a plain pointer to the service, so the service must outlive an open menu.
 */
#include "UI/Cards/TaskMenu.h"

#include <QMenu>

#include "Model/Services/RemindersService.h"
#include "UI/Controls/PanelMenu.h"

namespace vanto {

QMenu* TaskMenu::build(RemindersService& reminders, const TaskItem& task) {
    // No view holds it: it stays up, and acts, when the row or the panel goes meanwhile.
    auto* menu = new PanelMenu;
    RemindersService* service = &reminders;
    // With the menu as context object, the connection ends when the menu is deleted.
    QObject::connect(menu->addAction(QStringLiteral("Done")), &QAction::triggered, menu,
                     [service, task] { service->complete(task); });
    QObject::connect(menu->addAction(QStringLiteral("Remind Me in 10 Minutes")), &QAction::triggered, menu,
                     [service, task] { service->snooze(task, 10); });
    QObject::connect(menu->addAction(QStringLiteral("Remind Me in an Hour")), &QAction::triggered, menu,
                     [service, task] { service->snooze(task, 60); });
    menu->addSeparator();
    QObject::connect(menu->addAction(QStringLiteral("Delete")), &QAction::triggered, menu,
                     [service, task] { service->deleteTask(task); });
    return menu;
}

void TaskMenu::show(RemindersService& reminders, const TaskItem& task, QPoint globalPos) {
    // The cast holds only as long as build() creates a PanelMenu.
    static_cast<PanelMenu*>(build(reminders, task))->open(globalPos);
}

} // namespace vanto
