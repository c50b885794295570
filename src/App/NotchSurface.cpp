/*
 * Builds the notch's working parts in one heap block and wires them to the hub in both directions.
 * The environment gives the notch models callbacks into the hub, and the manager makes a panel for
 * a model on request. start() installs the hub's questions about pause and pointer before the
 * manager runs, and the destructor takes them back before the parts go.
 */
#include "App/NotchSurface.h"

#include "Core/Log.h"
#include "Linux/DropProvidersQt.h"
#include "Model/Notch/HomeLayout.h"
#include "Model/Notch/NotchEnvironment.h"
#include "Model/Notch/NotchManager.h"
#include "Model/Services/AIUsageService.h"
#include "Model/Services/Haptics.h"
#include "Model/Services/ShelfModel.h"
#include "Model/Shell/AppModel.h"
#include "Model/Shell/Prefs.h"
#include "UI/Notch/NotchContext.h"
#include "UI/Notch/NotchPanel.h"

namespace vanto {

// Declaration order matters: the manager is built on env, and env's tap calls haptics, so they are
// made in the order haptics, env, manager and destroyed in reverse. Its address must stay fixed,
// since tap captures `this`.
struct NotchSurface::Parts {
    AppModel& app;
    NotchContext& context;
    Haptics haptics;
    NotchEnvironment env;
    NotchManager manager;

    Parts(MainQueue& queue, Prefs& prefs, AppModel& app, NotchContext& context, const Backends& b)
        : app(app), context(context), haptics(prefs, b.haptics),
          env{.queue = queue,
              .prefs = prefs,
              .moment = app.moment,
              .live = app.live,
              .dismissMoment = [&app] { app.dismissMoment(); },
              .contentWidth =
                  [&prefs, &app](const std::vector<HomeWidget>& widgets) {
                      return HomeLayout::contentWidth(widgets, prefs, app.ai->shownClaudeAccounts().size());
                  },
              // The AI card widens with every Claude account it shows.
              .observeRowWidth =
                  [&app](std::function<void()> changed) {
                      return app.ai->claudeAccounts.changes([changed](const auto&) { changed(); });
                  },
              .pasteToShelf = [&app] { app.shelf->paste(); },
              .tap = [this] { haptics.tap(); },
              .setAnyNotchVisible = [&app](bool any) { app.hasAnyNotchVisible = any; }},
          manager(env, b.screens, b.pointer,
                  [&desktop = b.desktop, &context](NotchModel& model) -> std::unique_ptr<PanelWindow> {
                      // `desktop` refers to the backend object itself, so the Backends struct may
                      // be gone when a panel is made.
                      return std::make_unique<NotchPanel>(model, context, desktop);
                  }) {}
};

NotchSurface::NotchSurface(MainQueue& queue, Prefs& prefs, AppModel& app, NotchContext& context,
                           const Backends& backends)
    : m(std::make_unique<Parts>(queue, prefs, app, context, backends)) {}

NotchSurface::~NotchSurface() {
    // The hub outlives this surface, and the first two hooks hold a pointer to the manager, so
    // they are emptied while it still exists.
    m->app.isPaused = nullptr;
    m->app.isPointerOverNotch = nullptr;
    m->context.actions.addToShelf = nullptr;
}

void NotchSurface::start() {
    // The hooks capture the manager's address rather than `this`.
    NotchManager* manager = &m->manager;
    m->app.isPaused = [manager] { return manager->paused; };
    m->app.isPointerOverNotch = [manager] { return manager->pointerOverNotch(); };
    // The open panel hands its drops to the shelf.
    AppModel& app = m->app;
    m->context.actions.addToShelf = [&app](const QMimeData& data) {
        return app.shelf->addFrom(DropProvidersQt::of(data));
    };
    manager->start();
    if (!manager->followsPointer())
        Log::error("the pointer cannot be followed on this desktop; the notch opens from the menu and the "
                   "hot key only");
}

NotchEnvironment& NotchSurface::environment() {
    return m->env;
}

NotchManager& NotchSurface::manager() {
    return m->manager;
}
Haptics& NotchSurface::haptics() {
    return m->haptics;
}

} // namespace vanto
