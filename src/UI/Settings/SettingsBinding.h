#pragma once

#include <QComboBox>
#include <QSignalBlocker>
#include <QString>
#include <utility>
#include <vector>

#include "Core/Published.h"
#include "UI/Settings/SettingsForm.h"
#include "UI/Settings/ToggleSwitch.h"

namespace vanto {

// Ties controls to settings both ways: the control shows the setting as it is published (from
// here or from anywhere else), and only the user's own changes are written back, at once. Showing
// a page therefore writes nothing.
namespace Binding {

// The setting's name becomes the control's object name, so a control can be found by its setting.
inline void name(QWidget* w, const char* setting) {
    w->setObjectName(QString::fromLatin1(setting));
}

inline void toggle(ToggleSwitch* s, Published<bool>& setting, const char* key, SubscriptionBag& bag) {
    name(s, key);
    bag += setting.sink([s](bool on) {
        const QSignalBlocker quiet(s);
        s->setChecked(on);
    });
    QObject::connect(s, &QAbstractButton::toggled, s, [&setting](bool on) { setting = on; });
}

// A row of a section holding a switch bound to the setting; returns the row.
inline QWidget* toggleRow(FormSection& section, const QString& title, Published<bool>& setting,
                          const char* key, SubscriptionBag& bag) {
    auto* s = new ToggleSwitch(title);
    toggle(s, setting, key, bag);
    return section.addRow(Form::row(title, s));
}

template <class E>
void picker(QComboBox* box, Published<E>& setting, const std::vector<std::pair<E, QString>>& options,
            const char* key, SubscriptionBag& bag) {
    name(box, key);
    for (const auto& [value, label] : options)
        box->addItem(label, int(value));
    bag += setting.sink([box](const E& value) {
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(box->findData(int(value)));
    });
    QObject::connect(box, &QComboBox::activated, box,
                     [box, &setting](int index) { setting = E(box->itemData(index).toInt()); });
}

} // namespace Binding

} // namespace vanto
