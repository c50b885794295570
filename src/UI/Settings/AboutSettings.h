#pragma once

#include <QString>
#include <optional>
#include <string>

#include "Core/Published.h"
#include "UI/Settings/SettingsForm.h"

class QPushButton;

namespace vanto {

struct SettingsEnvironment;

// The last settings page: the version, the update controls while an updater works, the privacy
// note, help, the Now Playing source, the way back to the welcome window and the credits.
class AboutSettings : public SettingsForm {
    Q_OBJECT
public:
    explicit AboutSettings(SettingsEnvironment& env, QWidget* parent = nullptr);

    // The update button's title for the version found, if any.
    static QString updateTitle(const std::optional<std::string>& available);
    static const QString& privacyText();

private:
    void buildHeader();
    void buildUpdates();
    void buildHelp();

    SettingsEnvironment& m_env;
    SubscriptionBag m_bag;
};

} // namespace vanto
