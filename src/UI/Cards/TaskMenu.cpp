#include "UI/Cards/TaskMenu.h"

#include <QMenu>

#include "Model/Services/RemindersService.h"

namespace vanto {

QMenu* TaskMenu::build(RemindersService& reminders, const TaskItem& task) {
    auto* menu = new QMenu;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    RemindersService* service = &reminders;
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
    build(reminders, task)->popup(globalPos);
}

} // namespace vanto
