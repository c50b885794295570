#pragma once

#include "Core/Published.h"

namespace vanto {

class AppModel;
class NotchContext;
class NotchManager;
class Prefs;
class UrlOpener;

// Keeps the notch views' context filled from the hub: the values the live activities, banners and
// the open panel draw, and the actions their buttons take, on the hub's services and the notch
// manager.
class NotchContextBridge {
public:
    // `links` opens meeting links; without it the banner's Join does nothing but dismiss.
    NotchContextBridge(NotchContext& ctx, AppModel& app, Prefs& prefs, NotchManager& notch,
                       UrlOpener* links = nullptr);
    ~NotchContextBridge();

private:
    void push();
    NotchContext& m_ctx;
    AppModel& m_app;
    Prefs& m_prefs;
    SubscriptionBag m_subscriptions;
};

} // namespace vanto
