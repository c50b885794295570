#include "Model/Services/MediaKeyTap.h"

#include <cmath>

#include "Model/Shell/Moment.h"

namespace vanto {

MediaKeyTap::MediaKeyTap(KeyTap& keys, VolumeMonitor& volume, BrightnessMonitor& brightness,
                         FeedbackSound& sound)
    : m_keys(keys), m_volume(volume), m_brightness(brightness), m_sound(sound) {}

bool MediaKeyTap::takes(Key key, Modifiers flags, bool brightnessUsable) {
    if ((key == Key::brightnessUp || key == Key::brightnessDown) && !brightnessUsable) return false;
    if (flags.option && !flags.shift) return false;
    return true;
}

void MediaKeyTap::enable() {
    if (m_active || !m_keys.available()) return;
    // Brightness keys that could not be set would do nothing at all if taken.
    const bool brightnessUsable =
        m_brightness.canRead() && m_brightness.canSet() && m_brightness.builtInDisplay().has_value();
    const bool installed = m_keys.install(
        [brightnessUsable](Key key, Modifiers flags) { return takes(key, flags, brightnessUsable); },
        [this](Key key, bool down, Modifiers flags) { handle(key, down, flags); });
    if (installed) m_active = true;
}

void MediaKeyTap::disable() {
    if (!m_active) return;
    m_keys.uninstall();
    m_active = false;
}

double MediaKeyTap::stepped(double from, bool up, double step) {
    const double target = from + (up ? step : -step);
    const double snapped = std::round(target / step) * step;
    return snapped <= 0 ? 0 : (snapped > 1 ? 1 : snapped);
}

void MediaKeyTap::handle(Key key, bool down, Modifiers flags) {
    if (!down) return;
    const bool fine = flags.option && flags.shift;
    const double step = fine ? 1.0 / 64 : 1.0 / 16;
    switch (key) {
    case Key::soundUp:
    case Key::soundDown: {
        const bool up = key == Key::soundUp;
        const double before = m_volume.volume;
        m_volume.set(stepped(before, up, step));
        if (up && m_volume.muted && m_volume.deviceHasMute()) m_volume.setMute(false);
        playFeedback();
        if ((up && before >= 1) || (!up && before <= 0)) {
            if (show) show(Moment(Moment::Volume{before, m_volume.muted}));
        }
        break;
    }
    case Key::brightnessUp:
    case Key::brightnessDown:
        m_brightness.step(key == Key::brightnessUp, fine);
        break;
    case Key::mute:
        if (m_volume.deviceHasMute()) m_volume.setMute(!m_volume.muted);
        break;
    }
}

void MediaKeyTap::playFeedback() {
    if (m_sound.enabled()) m_sound.play();
}

} // namespace vanto
