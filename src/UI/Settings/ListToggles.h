#pragma once

#include <QString>
#include <set>
#include <string>
#include <vector>

#include "Core/Published.h"
#include "UI/Controls/Paint.h"
#include "UI/Settings/ListDotLabel.h"
#include "UI/Settings/SettingsForm.h"
#include "UI/Settings/ToggleSwitch.h"

namespace vanto::ListToggles {

// One switch per list or calendar, on while its id is not among the hidden ones; a flip inserts or
// removes that id and stores the set. Entries need an id, a title and a colour.
template <class Entry>
void add(FormSection& section, const std::vector<Entry>& entries, Published<std::set<std::string>>& hidden) {
    for (const Entry& e : entries) {
        const QString title = QString::fromStdString(e.title);
        auto* s = new ToggleSwitch(title);
        s->setObjectName(QStringLiteral("list-") + QString::fromStdString(e.id));
        s->setChecked(!hidden().count(e.id));
        const std::string id = e.id;
        QObject::connect(s, &QAbstractButton::toggled, s, [&hidden, id](bool shown) {
            std::set<std::string> next = hidden();
            if (shown) {
                next.erase(id);
            } else {
                next.insert(id);
            }
            hidden = next;
        });
        section.addRow(Form::row({new ListDotLabel(title, Paint::qcolor(e.color)), nullptr, s}));
    }
}

} // namespace vanto::ListToggles
