#pragma once

#include <QString>

#include "Core/Published.h"
#include "UI/Settings/SettingsForm.h"

namespace vanto {

struct SettingsEnvironment;

// The settings page of the shelf: on or off, opening on a drag, when items are cleared, and how
// many items it holds with a way to empty it.
class ShelfSettings : public SettingsForm {
    Q_OBJECT
public:
    explicit ShelfSettings(SettingsEnvironment& env, QWidget* parent = nullptr);

    // "1 item", "0 items", "12 items".
    static QString countText(std::size_t count);

private:
    SubscriptionBag m_bag;
};

} // namespace vanto
