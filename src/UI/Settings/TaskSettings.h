#pragma once

#include "Core/Published.h"
#include "UI/Settings/SettingsForm.h"

namespace vanto {

struct SettingsEnvironment;

// The settings page of the tasks: the card on Home, which tasks it lists, the due alerts, and the
// reminder lists: the one new tasks go to and which are shown, once access is granted.
class TaskSettings : public SettingsForm {
    Q_OBJECT
public:
    explicit TaskSettings(SettingsEnvironment& env, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildLists();

    SettingsEnvironment& m_env;
    FormSection* m_lists = nullptr;
    SubscriptionBag m_bag;
};

} // namespace vanto
