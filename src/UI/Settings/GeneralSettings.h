#pragma once

#include <QString>

#include "Core/Published.h"
#include "UI/Settings/SettingsForm.h"

class QLabel;
class QSlider;

namespace vanto {

struct SettingsEnvironment;
class ToggleSwitch;

// The first settings page: launching at login, the tray item, the hot key, how the notch opens,
// the hover delay, the haptic tick and the Shelf tab.
class GeneralSettings : public SettingsForm {
    Q_OBJECT
public:
    explicit GeneralSettings(SettingsEnvironment& env, QWidget* parent = nullptr);

    // The hover delay as the page shows it: "Instant" below 0.1 s, else one decimal and " s".
    static QString delayText(double seconds);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildLogin(FormSection& s);
    void buildOpening();
    // The login toggle shows whether the login item is registered now.
    void refreshLogin();

    SettingsEnvironment& m_env;
    ToggleSwitch* m_login = nullptr;
    SubscriptionBag m_bag;
};

} // namespace vanto
