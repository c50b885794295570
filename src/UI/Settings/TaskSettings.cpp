/*
 * Builds the tasks page from a fixed section bound to preferences and a list section that is
 * remade whenever its data changes. Access, the available lists, the chosen list and the hidden
 * lists all lead to buildLists, which clears the section and picks one of three contents: a
 * request button, a refusal text or the list controls. Showing the page starts the reminders
 * service, whose updates then come back through the same subscriptions.
 */
#include "UI/Settings/TaskSettings.h"

#include <QPushButton>

#include "Model/Services/RemindersService.h"
#include "Model/Shell/AppModel.h"
#include "Model/Shell/Prefs.h"
#include "UI/Settings/HomeToggle.h"
#include "UI/Settings/ListToggles.h"
#include "UI/Settings/SettingsBinding.h"
#include "UI/Settings/SettingsEnvironment.h"

namespace vanto {

TaskSettings::TaskSettings(SettingsEnvironment& env, QWidget* parent) : SettingsForm(parent), m_env(env) {
    Prefs& prefs = env.prefs;
    FormSection* first = addSection(
        QString(),
        QStringLiteral("Tasks are your reminder lists, so they sync wherever a tool such as vdirsyncer "
                       "syncs their folder. Type \u201cCall mom at 5pm\u201d or \u201cPay rent "
                       "tomorrow\u201d and Tessaryl sets the day and time."));
    first->addRow(HomeToggle::row(QStringLiteral("Show Tasks on Home"), HomeWidget::tasks, prefs, m_bag));
    auto* scope = new QComboBox;
    Binding::picker(scope, prefs.taskScope,
                    {{TaskScope::today, QStringLiteral("Due today, overdue and undated")},
                     {TaskScope::all, QStringLiteral("Every open task")}},
                    "taskScope", m_bag);
    first->addRow(Form::row(QStringLiteral("List"), scope));
    auto* alerts =
        new ToggleSwitch(QStringLiteral("Alert in the notch when a task is due, with Done and Snooze"));
    Binding::toggle(alerts, prefs.taskAlerts, "taskAlerts", m_bag);
    first->addRow(
        Form::row(QStringLiteral("Alert in the notch when a task is due, with Done and Snooze"), alerts));

    // Created once and kept; buildLists replaces only the rows in it. It must exist before the
    // first buildLists call.
    m_lists = addSection(QStringLiteral("Reminders lists"));
    if (RemindersService* reminders = env.app.reminders.get()) {
        // The parameter is generic because the four sources publish different types. The value is
        // ignored, since buildLists reads the current state of them all.
        auto rebuild = [this](const auto&) { buildLists(); };
        m_bag += reminders->access.changes(rebuild);
        m_bag += reminders->lists.changes(rebuild);
        m_bag += prefs.taskAddList.changes(rebuild);
        m_bag += prefs.hiddenTaskLists.changes(rebuild);
    }
    // The first fill is done by hand. It also covers an app without a reminders service, where
    // nothing was subscribed above.
    buildLists();
    finish();
}

void TaskSettings::buildLists() {
    m_lists->clearRows();
    RemindersService* reminders = m_env.app.reminders.get();
    // A missing service is treated as unanswered access, which leads to the button below rather
    // than to the lists.
    const auto access = reminders ? reminders->access() : RemindersService::Access::unknown;
    if (access == RemindersService::Access::unknown) {
        auto* allow = new QPushButton(QStringLiteral("Allow Reminders access"));
        allow->setObjectName(QStringLiteral("allowAccess"));
        // Disabling the button without a service is also what protects the click handler, which
        // uses the pointer unchecked.
        allow->setEnabled(reminders != nullptr);
        connect(allow, &QPushButton::clicked, this, [reminders] { reminders->requestAccess(); });
        m_lists->addRow(Form::row({allow, nullptr}));
        return;
    }
    // This desktop has no privacy settings to send the user to: the text stays, the button goes.
    if (access == RemindersService::Access::denied) {
        m_lists->addRow(
            Form::row({Form::secondary(QStringLiteral("Reminders access is off for Tessaryl.")), nullptr}));
        return;
    }
    // From here on reminders can't be null, as a missing service has already returned with unknown
    // access.
    Prefs& prefs = m_env.prefs;
    // The empty id stands for the default list and comes first, so a preference holding an empty
    // string selects "Default list".
    std::vector<std::pair<std::string, QString>> choices{{std::string(), QStringLiteral("Default list")}};
    for (const auto& l : reminders->lists())
        choices.emplace_back(l.id, QString::fromStdString(l.title));
    auto* addTo = new QComboBox;
    addTo->setObjectName(QStringLiteral("taskAddList"));
    for (const auto& [id, title] : choices)
        addTo->addItem(title, QString::fromStdString(id));
    // findData gives -1 for an id that is no longer among the lists. The box then shows no
    // selection, and the stored id is left alone.
    addTo->setCurrentIndex(addTo->findData(QString::fromStdString(prefs.taskAddList())));
    // activated is sent for a user's choice and not for setCurrentIndex, so filling the box never
    // writes the preference.
    connect(addTo, &QComboBox::activated, this,
            [addTo, &prefs](int i) { prefs.taskAddList = addTo->itemData(i).toString().toStdString(); });
    m_lists->addRow(Form::row(QStringLiteral("Add new tasks to"), addTo));
    ListToggles::add(*m_lists, reminders->lists(), prefs.hiddenTaskLists);
}

// The list section is current even while Home has no Tasks card.
void TaskSettings::showEvent(QShowEvent* e) {
    SettingsForm::showEvent(e);
    if (RemindersService* reminders = m_env.app.reminders.get()) reminders->start();
}

} // namespace vanto
