#pragma once

#include <memory>

namespace vanto {

class AppModel;
class DesktopWindows;
class HapticFeedback;
class Haptics;
class MainQueue;
class NotchContext;
class NotchManager;
class PointerMonitor;
class Prefs;
class Screens;
struct NotchEnvironment;

// The notch surface: the haptics service and the notch manager with its panels, tied to the hub;
// the panels' views read and act through `context`. Made once by the application, on the backends
// the composition root chose.
class NotchSurface {
public:
    struct Backends {
        Screens& screens;
        PointerMonitor& pointer;
        DesktopWindows& desktop;
        HapticFeedback& haptics;
    };
    NotchSurface(MainQueue& queue, Prefs& prefs, AppModel& app, NotchContext& context,
                 const Backends& backends);
    ~NotchSurface();

    // Tells the hub about the pointer and the pause, hands the open panel's drops to the shelf, and
    // starts the manager.
    void start();

    NotchManager& manager();
    Haptics& haptics();
    // What the notch models of this surface read of the hub; also serves notch models built
    // without a panel (the snapshot renderer's).
    NotchEnvironment& environment();

private:
    struct Parts;
    std::unique_ptr<Parts> m;
};

} // namespace vanto
