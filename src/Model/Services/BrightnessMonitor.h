#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "Ports/Backlight.h"
#include "Ports/KeyTap.h"
#include "Ports/MainQueue.h"

namespace vanto {

// Reads and sets the built-in display's brightness, notices the brightness keys the system
// handles, and tells the hub of every change. Main thread only.
class BrightnessMonitor {
public:
    using DisplayId = Backlight::DisplayId;
    static constexpr double kThreshold = 0.001;

    // The ports are not touched before start().
    BrightnessMonitor(Backlight& backlight, KeyTap& keys, MainQueue& queue);
    BrightnessMonitor(const BrightnessMonitor&) = delete;
    BrightnessMonitor& operator=(const BrightnessMonitor&) = delete;

    std::function<void(double level)> onChange;

    // Finds the brightness functions, reads the starting level and watches the brightness keys. Runs once.
    void start();

    // Whether brightness could be read and set when the monitor started.
    bool canRead() const { return m_getFn; }
    bool canSet() const { return m_setFn; }
    std::optional<DisplayId> builtInDisplay() { return m_backlight.builtInDisplay(); }
    // The last level read or set.
    std::optional<double> last() const { return m_last; }

    // Moves the brightness one step (1/16, or 1/64 when fine) onto the grid of steps; reports every step.
    void step(bool up, bool fine);
    // The system changed the brightness for a key: read it again a little later, twice.
    void checkSoon();

private:
    void check();
    std::optional<float> readNow();

    Backlight& m_backlight;
    KeyTap& m_keys;
    MainQueue& m_queue;
    bool m_started = false;
    bool m_getFn = false;
    bool m_setFn = false;
    std::optional<double> m_last;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace vanto
