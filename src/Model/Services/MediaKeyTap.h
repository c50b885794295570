#pragma once

#include <functional>

#include "Model/Services/BrightnessMonitor.h"
#include "Model/Services/VolumeMonitor.h"
#include "Ports/FeedbackSound.h"
#include "Ports/KeyTap.h"

namespace vanto {

struct Moment;

// Takes the volume, mute and brightness keys from the system, so it draws no overlay of its own,
// changes the level itself and lets the notch show it. Main thread only.
class MediaKeyTap {
public:
    using Key = KeyTap::Key;
    using Modifiers = KeyTap::Modifiers;

    MediaKeyTap(KeyTap& keys, VolumeMonitor& volume, BrightnessMonitor& brightness, FeedbackSound& sound);
    MediaKeyTap(const MediaKeyTap&) = delete;
    MediaKeyTap& operator=(const MediaKeyTap&) = delete;

    // Shows a moment at the notch (the hub's show); the tap raises the volume moment itself at the
    // ends of the range, where the level does not change and so nothing else reports it.
    std::function<void(const Moment&)> show;

    bool active() const { return m_active; }
    // Takes the keys when the session allows it and they are not taken yet.
    void enable();
    void disable();

    // Whether a key with these modifiers is taken: Option without Shift leaves the key to the
    // system, and so do the brightness keys while brightness can't be both read and set.
    static bool takes(Key key, Modifiers flags, bool brightnessUsable);
    // Acts on a taken key.
    void handle(Key key, bool down, Modifiers flags);
    void playFeedback();

    // The level one step from `from`, snapped to the grid of steps and kept within 0 to 1.
    static double stepped(double from, bool up, double step);

private:
    KeyTap& m_keys;
    VolumeMonitor& m_volume;
    BrightnessMonitor& m_brightness;
    FeedbackSound& m_sound;
    bool m_active = false;
};

} // namespace vanto
