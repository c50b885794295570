#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "App/AppCommands.h"
#include "App/AppDelegate.h"
#include "Model/Notch/NotchManager.h"
#include "Model/Shell/AppModel.h"
#include "Model/Shell/AppModelPorts.h"
#include "Model/Shell/AppUpdater.h"
#include "NotchTestEnv.h"
#include "UI/Notch/NotchContext.h"
#include "fakes/FakeHotKeys.h"
#include "fakes/FakeHubPorts.h"
#include "fakes/FakePanelWindow.h"
#include "fakes/FakePointerMonitor.h"
#include "fakes/FakeScreens.h"
#include "fakes/FakeSingleInstance.h"

namespace vanto::test {

// The copy of the program that runs on, on fakes, wired as the composition root wires it: the
// delegate, whose model step makes the hub and the tray, hot-key and URL commands and attaches them,
// and a notch manager with fake panels on the displays in `screens`.
struct RunningCopyRig {
    NotchTestEnv t;
    FakeScreens screens;
    FakePointerMonitor pointer;
    FakeSingleInstance instance;
    NotchContext context;
    std::unique_ptr<NotchManager> manager;
    FakeHubPorts fakes;
    std::unique_ptr<AppModel> model;
    AppUpdater updater;
    AppDelegate delegate{t.queue, instance, {"vanto"}};
    FakeHotKeys* keys = nullptr;
    std::unique_ptr<AppCommands> commands;

    // Launches the copy with its hub on `ports` (the fakes' own when none are given); `more` makes
    // what else the test's composition has, in the same step, after the commands.
    void launch(std::optional<AppModel::Ports> ports = std::nullopt, std::function<void()> more = {}) {
        manager = std::make_unique<NotchManager>(
            *t.env, screens, pointer, [](NotchModel&) { return std::make_unique<FakePanelWindow>(); });
        delegate.hooks.createModel = [this, ports, more] {
            model = std::make_unique<AppModel>(t.queue, *t.prefs, ports ? *ports : fakes.ports());
            delegate.attach({.app = *model, .prefs = *t.prefs, .notch = *manager});
            auto hotKeys = std::make_unique<FakeHotKeys>();
            keys = hotKeys.get();
            commands = std::make_unique<AppCommands>(AppCommands::Parts{.queue = t.queue,
                                                                        .delegate = delegate,
                                                                        .updater = updater,
                                                                        .app = *model,
                                                                        .prefs = *t.prefs,
                                                                        .notch = *manager},
                                                     std::move(hotKeys));
            commands->install(context);
            if (more) more();
        };
        delegate.hooks.startNotch = [this] {
            model->isPaused = [this] { return manager->paused; };
            model->hasAnyNotchVisible = true; // as the notch surface tells it
            manager->start();
        };
        delegate.applicationDidFinishLaunching();
        t.queue.runUntilIdle();
    }
};

} // namespace vanto::test
