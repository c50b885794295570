#pragma once

#include <QString>
#include <chrono>
#include <optional>

#include "Core/Published.h"
#include "UI/Settings/SettingsForm.h"

class QPushButton;

namespace vanto {

class KeepAwake;
struct SettingsEnvironment;

// The settings page of keep-awake: whether it is on, with a button to turn it on or off, the
// length Start and Turn On use, its four options, and while the lid-closed permission is
// installed, a way to remove it.
class AwakeSettings : public SettingsForm {
    Q_OBJECT
public:
    explicit AwakeSettings(SettingsEnvironment& env, QWidget* parent = nullptr);

    using TimePoint = std::chrono::system_clock::time_point;
    // "Off", "On, no time limit", "On until 17:45" (the time in the user's short format).
    static QString statusText(bool on, const std::optional<TimePoint>& end);
    // The length picker's label of a number of minutes: "Until I turn it off" for 0.
    static QString lengthText(int minutes);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildStatus(FormSection& s);
    void refreshRule();

    SettingsEnvironment& m_env;
    KeepAwake* m_awake;
    FormSection* m_rule = nullptr;
    SubscriptionBag m_bag;
};

} // namespace vanto
