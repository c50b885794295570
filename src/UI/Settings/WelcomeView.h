#pragma once

#include <QWidget>
#include <functional>

#include "Core/Published.h"

class QLabel;
class QPushButton;

namespace vanto {

struct SettingsEnvironment;
class ToggleSwitch;
class WelcomeIllustration;

// The welcome window's content: the picture, where the notch opens, the three first choices and
// the buttons to the settings, to try the notch and to finish.
class WelcomeView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 520;
    static constexpr int kHeight = 560;

    WelcomeView(SettingsEnvironment& env, std::function<void()> done, QWidget* parent = nullptr);

    // Applies the choices: the login item where it differs from the toggle, then the level
    // display in step with its setting.
    void apply();
    WelcomeIllustration& illustration() const { return *m_picture; }
    // The note under the level choice shows while it asks for keys this desktop won't give.
    static bool needsKeyNote(bool replace, bool trusted) { return replace && !trusted; }

protected:
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QWidget* buildTexts();
    QWidget* buildChoices();
    QWidget* buildCalendarRow();
    QWidget* buildButtons();
    bool trusted() const;

    SettingsEnvironment& m_env;
    std::function<void()> m_done;
    WelcomeIllustration* m_picture = nullptr;
    ToggleSwitch* m_login = nullptr;
    SubscriptionBag m_bag;
};

} // namespace vanto
