#pragma once

#include "App/DesktopWindowsX11.h"
#include "App/NotchContextBridge.h"
#include "App/NotchSurface.h"
#include "Linux/ActiveWindowX11.h"
#include "Linux/PointerX11.h"
#include "Linux/ScreensQt.h"
#include "Linux/SleepEventsLogind.h"
#include "Model/Notch/NotchManager.h"
#include "Model/Notch/NotchWindowController.h"
#include "Model/Shell/AppModel.h"
#include "Ports/Unavailable/HapticsUnavailable.h"
#include "RenderTools.h"
#include "UI/Notch/NotchContext.h"
#include "UI/Notch/NotchPanel.h"

namespace vanto::test {

// The application's notch surface on the backends of the private desktop, tied to a hub.
struct DesktopNotch {
    SleepEventsLogind sleep;
    ActiveWindowX11 activeWindow;
    ScreensQt screens{sleep, activeWindow};
    PointerX11 pointer;
    DesktopWindowsX11 desktop{activeWindow};
    HapticsUnavailable haptics;
    NotchContext context;
    NotchSurface surface;
    NotchContextBridge bridge;

    DesktopNotch(MainQueue& queue, Prefs& prefs, AppModel& app)
        : surface(queue, prefs, app, context, {screens, pointer, desktop, haptics}),
          bridge(context, app, prefs, surface.manager()) {}

    // Starts the surface; the first display's controller once its panel is up, else null.
    NotchWindowController* start(AppModel& app) {
        surface.start();
        if (!spinUntil([&] { return app.hasAnyNotchVisible() && !surface.manager().controllers().empty(); }))
            return nullptr;
        return surface.manager().controllers().begin()->second.get();
    }
    static NotchPanel& panelOf(NotchWindowController& c) { return static_cast<NotchPanel&>(c.panel()); }
};

} // namespace vanto::test
