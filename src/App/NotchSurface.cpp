#include "App/NotchSurface.h"

#include "Features/Haptics.h"
#include "Notch/HomeLayout.h"
#include "Notch/NotchEnvironment.h"
#include "Notch/NotchManager.h"
#include "Notch/NotchPanel.h"
#include "Platform/Linux/PointerX11.h"
#include "Platform/Linux/ScreensQt.h"
#include "Platform/Unavailable/HapticsUnavailable.h"
#include "Support/AppModel.h"
#include "Support/Log.h"

namespace vanto {

struct NotchSurface::Parts {
    AppModel& app;
    ScreensQt screens;
    PointerX11 pointer;
    HapticsUnavailable actuator;
    Haptics haptics;
    NotchEnvironment env;
    NotchManager manager;

    Parts(MainQueue& queue, Prefs& prefs, AppModel& app)
        : app(app), haptics(prefs, actuator),
          env{queue,
              prefs,
              app.moment,
              app.live,
              [&app] { app.dismissMoment(); },
              // The AI card's Claude columns join once the hub holds the AI usage store.
              [&prefs](const std::vector<HomeWidget>& row) { return HomeLayout::contentWidth(row, prefs, 0); },
              {},
              {},
              [this] { haptics.tap(); },
              [&app](bool any) { app.hasAnyNotchVisible = any; }},
          manager(env, screens, pointer,
                  [](NotchModel& model) -> std::unique_ptr<PanelWindow> { return std::make_unique<NotchPanel>(model); }) {}
};

NotchSurface::NotchSurface(MainQueue& queue, Prefs& prefs, AppModel& app)
    : m(std::make_unique<Parts>(queue, prefs, app)) {}

NotchSurface::~NotchSurface() {
    if (NotchManager::hasShared() && &NotchManager::shared() == &m->manager) NotchManager::setShared(nullptr);
    m->app.isPaused = nullptr;
    m->app.isPointerOverNotch = nullptr;
}

void NotchSurface::start() {
    NotchManager::setShared(&m->manager);
    NotchManager* manager = &m->manager;
    m->app.isPaused = [manager] { return manager->paused; };
    m->app.isPointerOverNotch = [manager] { return manager->pointerOverNotch(); };
    manager->start();
    if (!manager->followsPointer())
        Log::error("the pointer cannot be followed on this desktop; the notch opens from the menu and the hot key only");
}

NotchManager& NotchSurface::manager() { return m->manager; }
Haptics& NotchSurface::haptics() { return m->haptics; }

} // namespace vanto
