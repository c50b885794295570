/*
 * Makes a settings row whose switch tells whether a card is in the home row's list, and keeps
 * switch and preference in step both ways.
 */
#include "UI/Settings/HomeToggle.h"

#include <QSignalBlocker>
#include <algorithm>

#include "Model/Shell/Prefs.h"
#include "UI/Notch/HomeRow.h"
#include "UI/Settings/SettingsForm.h"
#include "UI/Settings/ToggleSwitch.h"

namespace vanto::HomeToggle {

QWidget* row(const QString& title, HomeWidget widget, Prefs& prefs, SubscriptionBag& bag) {
    auto* s = new ToggleSwitch(title);
    s->setObjectName(QStringLiteral("onHome"));
    bag += prefs.widgets.sink([s, widget](const std::vector<HomeWidget>& list) {
        // Keeps a change made elsewhere from coming back as a toggle, which would rewrite the list
        // and move the card to its end.
        const QSignalBlocker quiet(s);
        s->setChecked(std::find(list.begin(), list.end(), widget) != list.end());
    });
    QObject::connect(s, &QAbstractButton::toggled, s, [&prefs, widget](bool on) {
        // The card is taken out first in both cases, so switching it on cannot list it twice.
        std::vector<HomeWidget> list = HomeRow::hide(prefs.widgets(), widget);
        if (on) list.push_back(widget);
        prefs.widgets = list;
    });
    return Form::row(title, s);
}

} // namespace vanto::HomeToggle
