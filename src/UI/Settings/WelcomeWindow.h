#pragma once

#include <QObject>
#include <memory>

#include "UI/Settings/SettingsEnvironment.h"

namespace vanto {

class WelcomeView;

// The first-run welcome window: built on first use and reused. However it closes, the user counts
// as welcomed (`onboarded`). Main thread only.
class WelcomeWindow : public QObject {
    Q_OBJECT
public:
    explicit WelcomeWindow(SettingsEnvironment env);
    ~WelcomeWindow() override;

    // Builds the window on first use, centred, and brings it to the front.
    void show();
    // None until first shown.
    WelcomeView* window() const { return m_window.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();

    SettingsEnvironment m_env;
    std::unique_ptr<WelcomeView> m_window;
};

} // namespace vanto
