#pragma once

#include <memory>

#include "Model/Notch/NotchManager.h"
#include "NotchTestEnv.h"
#include "fakes/FakePanelWindow.h"
#include "fakes/FakePointerMonitor.h"
#include "fakes/FakeScreens.h"

namespace vanto::test {

// A notch manager for tests that need one to hand on but do not drive the notch itself: one
// notched display, fake panels, its own settings and clock; nothing starts until the test does.
struct NotchManagerOnFakes {
    NotchTestEnv env;
    FakeScreens screens;
    FakePointerMonitor pointer;
    NotchManager manager{*env.env, screens, pointer,
                         [](NotchModel&) { return std::make_unique<FakePanelWindow>(); }};

    NotchManagerOnFakes() { screens.list = {FakeScreens::notched(1)}; }
};

} // namespace vanto::test
