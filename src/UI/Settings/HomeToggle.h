#pragma once

#include <QString>

#include "Core/Published.h"
#include "Model/Shell/PrefsEnums.h"

class QWidget;

namespace vanto {

class Prefs;

// A switch for one card on the home row: on while the row holds it; on appends it at the end,
// off removes every entry of it and keeps the order of the rest.
namespace HomeToggle {
QWidget* row(const QString& title, HomeWidget widget, Prefs& prefs, SubscriptionBag& bag);
}

} // namespace vanto
