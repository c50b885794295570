#pragma once

#include <memory>

namespace vanto {

class AppModel;
class MainQueue;
class NotchManager;
class Prefs;
class Haptics;
class SleepEvents;
struct NotchEnvironment;

// The notch surface on this desktop: the display, pointer and haptics backends, the haptics
// service and the notch manager with its panels, tied to the hub. Made once by the application.
class NotchSurface {
public:
    NotchSurface(MainQueue& queue, Prefs& prefs, AppModel& app, SleepEvents& sleep);
    ~NotchSurface();

    // Installs the manager as the shared one, tells the hub about the pointer and the pause, and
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
