#pragma once

#include <QTimer>

#include "Core/Published.h"
#include "UI/Settings/SettingsForm.h"

namespace vanto {

struct SettingsEnvironment;

// The settings page of the moments and live activities: how levels show, each moment on or off,
// and samples shown in the notch on request. While it is on screen it looks every 1.5 s whether
// the volume and brightness keys can be taken, so a desktop that starts allowing it is noticed.
class AlertSettings : public SettingsForm {
    Q_OBJECT
public:
    static constexpr int kPollMs = 1500;
    explicit AlertSettings(SettingsEnvironment& env, QWidget* parent = nullptr);

    // Runs one look at whether the keys can be taken (the poll's tick).
    void checkTrust();
    bool trusted() const { return m_trusted; }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void buildLevels();
    void buildToggles();
    void buildSamples();
    bool askTrust() const;
    void showBlocks();

    SettingsEnvironment& m_env;
    bool m_trusted;
    QWidget* m_explain = nullptr;
    QWidget* m_brightnessNote = nullptr;
    QTimer m_poll;
    SubscriptionBag m_bag;
};

} // namespace vanto
