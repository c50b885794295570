/*
 * Builds the calendar page in two parts: fixed rows bound to preferences, and a Calendars section
 * filled from the service. The calendarEnabled preference greys out two of the rows and hides the
 * section. Changes in access, in the list of calendars or in the hidden ones run buildCalendars(),
 * which empties the section and fills it again for the present access state. The service may be
 * null, and the section then holds a disabled button.
 */
#include "UI/Settings/CalendarSettings.h"

#include <QPushButton>

#include "Model/Services/CalendarService.h"
#include "Model/Shell/AppModel.h"
#include "Model/Shell/Prefs.h"
#include "UI/Settings/ListToggles.h"
#include "UI/Settings/SettingsBinding.h"
#include "UI/Settings/SettingsEnvironment.h"

namespace vanto {

CalendarSettings::CalendarSettings(SettingsEnvironment& env, QWidget* parent)
    : SettingsForm(parent), m_env(env) {
    Prefs& prefs = env.prefs;
    FormSection* first = addSection(
        QString(),
        QStringLiteral("Tessaryl reads the calendars in its calendar folder, including Google, Outlook and "
                       "iCloud accounts that a sync tool such as vdirsyncer keeps there. It never "
                       "changes them."));
    auto* show = new ToggleSwitch(QStringLiteral("Show my calendar"));
    Binding::toggle(show, prefs.calendarEnabled, "calendarEnabled", m_bag);
    first->addRow(Form::row(QStringLiteral("Show my calendar"), show));
    auto* days = new QComboBox;
    // The stored value is a plain number of days, so "1 month" means 30 days whatever the month.
    Binding::picker(days, prefs.calendarDays,
                    {{2, QStringLiteral("2 days")},
                     {7, QStringLiteral("1 week")},
                     {14, QStringLiteral("2 weeks")},
                     {30, QStringLiteral("1 month")}},
                    "calendarDays", m_bag);
    QWidget* daysRow = first->addRow(Form::row(QStringLiteral("Scroll ahead"), days));
    auto* heads = new ToggleSwitch(QStringLiteral("Meeting starting in two minutes, with Join"));
    Binding::toggle(heads, prefs.meetingHeadsUp, "meetingHeadsUp", m_bag);
    QWidget* headsRow =
        first->addRow(Form::row(QStringLiteral("Meeting starting in two minutes, with Join"), heads));

    m_calendars = addSection(QStringLiteral("Calendars"));
    // Has to come after m_calendars is created, since the callback uses it. The two rows are only
    // disabled, so they keep their values.
    m_bag += prefs.calendarEnabled.sink([this, daysRow, headsRow](bool on) {
        daysRow->setEnabled(on);
        headsRow->setEnabled(on);
        m_calendars->setVisible(on);
    });
    // The generic parameter lets one callback serve three values of different types;
    // buildCalendars() reads what it needs itself.
    auto rebuild = [this](const auto&) { buildCalendars(); };
    if (CalendarService* calendar = env.app.calendar.get()) {
        m_bag += calendar->access.changes(rebuild);
        m_bag += calendar->calendars.changes(rebuild);
    }
    m_bag += prefs.hiddenCalendars.changes(rebuild);
    // The subscriptions above report later changes only, so the first fill is made here.
    buildCalendars();
    finish();
}

// A missing service counts as unknown access. That branch returns, and denied can only come from
// an existing service, so `calendar` is not null by the last line.
void CalendarSettings::buildCalendars() {
    m_calendars->clearRows();
    CalendarService* calendar = m_env.app.calendar.get();
    const auto access = calendar ? calendar->access() : CalendarService::Access::unknown;
    if (access == CalendarService::Access::unknown) {
        auto* allow = new QPushButton(QStringLiteral("Allow Calendar access"));
        allow->setObjectName(QStringLiteral("allowAccess"));
        // The click handler uses `calendar` without a check, so the button must stay disabled when
        // there is no service.
        allow->setEnabled(calendar != nullptr);
        connect(allow, &QPushButton::clicked, this, [calendar] { calendar->requestAccess(); });
        m_calendars->addRow(Form::row({allow, nullptr}));
        return;
    }
    // This desktop has no privacy settings to send the user to: the text stays, the button goes.
    if (access == CalendarService::Access::denied) {
        m_calendars->addRow(
            Form::row({Form::secondary(QStringLiteral("Calendar access is off for Tessaryl.")), nullptr}));
        return;
    }
    ListToggles::add(*m_calendars, calendar->calendars(), m_env.prefs.hiddenCalendars);
}

} // namespace vanto
