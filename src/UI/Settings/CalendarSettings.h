#pragma once

#include "Core/Published.h"
#include "UI/Settings/SettingsForm.h"

namespace vanto {

struct SettingsEnvironment;

// The settings page of the calendar: on or off, how far ahead it looks, the meeting heads-up, and
// once access is granted, which calendars are shown.
class CalendarSettings : public SettingsForm {
    Q_OBJECT
public:
    explicit CalendarSettings(SettingsEnvironment& env, QWidget* parent = nullptr);

private:
    void buildCalendars();

    SettingsEnvironment& m_env;
    FormSection* m_calendars = nullptr;
    SubscriptionBag m_bag;
};

} // namespace vanto
