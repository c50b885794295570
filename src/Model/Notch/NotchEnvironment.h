#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "Core/Published.h"
#include "Model/Shell/Live.h"
#include "Model/Shell/PrefsEnums.h"

namespace vanto {

class MainQueue;
struct Moment;
class Prefs;

// What the notch surface reads of the rest of the application. The composition root fills it from
// the hub; tests fill it with their own values.
struct NotchEnvironment {
    MainQueue& queue;
    Prefs& prefs;
    // The moment shown now and the live activity beside the notch.
    Published<std::optional<Moment>>& moment;
    Published<Live>& live;
    // Cancels the current moment's expiry and clears it.
    std::function<void()> dismissMoment;
    // The width of a home row of these cards at their stored sizes.
    std::function<double(const std::vector<HomeWidget>&)> contentWidth;
    // Observes other state that changes the home row's width (the AI store's accounts); may be empty.
    std::function<Subscription(std::function<void()>)> observeRowWidth;
    // Adds the clipboard's content to the shelf.
    std::function<void()> pasteToShelf;
    // One haptic tick, when the setting allows it.
    std::function<void()> tap;
    // Told after every reconciliation whether any display shows a notch.
    std::function<void(bool)> setAnyNotchVisible;
};

} // namespace vanto
