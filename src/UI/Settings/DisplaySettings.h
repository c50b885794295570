#pragma once

#include <QString>

#include "Core/Published.h"
#include "UI/Settings/SettingsForm.h"

class QScreen;

namespace vanto {

struct SettingsEnvironment;

// The settings page that chooses the displays showing the notch, the island's look on displays
// without one, and whether the notch keeps out of full-screen windows.
class DisplaySettings : public SettingsForm {
    Q_OBJECT
public:
    explicit DisplaySettings(SettingsEnvironment& env, QWidget* parent = nullptr);

    // The first section's footer for a number of connected screens.
    static QString footerText(int screens);

private:
    void updateCount(QScreen* leaving = nullptr);

    FormSection* m_displays = nullptr;
    SubscriptionBag m_bag;
};

} // namespace vanto
