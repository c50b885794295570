#include "Model/Services/BrightnessMonitor.h"

#include <cmath>

namespace vanto {

BrightnessMonitor::BrightnessMonitor(Backlight& backlight, KeyTap& keys, MainQueue& queue)
    : m_backlight(backlight), m_keys(keys), m_queue(queue) {}

void BrightnessMonitor::start() {
    if (m_started) return;
    m_started = true;
    m_getFn = m_backlight.canRead();
    m_setFn = m_backlight.canSet();
    if (auto v = readNow()) m_last = *v;
    std::weak_ptr<int> alive = m_alive;
    m_keys.watchBrightnessKeys([this, alive] {
        if (alive.lock()) checkSoon();
    });
}

std::optional<float> BrightnessMonitor::readNow() {
    if (!m_getFn) return std::nullopt;
    const auto display = m_backlight.builtInDisplay();
    if (!display) return std::nullopt;
    auto v = m_backlight.brightness(*display);
    if (v && !std::isfinite(*v)) return std::nullopt;
    return v;
}

void BrightnessMonitor::checkSoon() {
    std::weak_ptr<int> alive = m_alive;
    for (double delay : {0.06, 0.25})
        m_queue.after(Seconds(delay), [this, alive] {
            if (alive.lock()) check();
        });
}

void BrightnessMonitor::check() {
    const auto v = readNow();
    if (!v) return;
    if (m_last && std::fabs(*v - *m_last) <= kThreshold) return;
    m_last = *v;
    if (onChange) onChange(*m_last);
}

void BrightnessMonitor::step(bool up, bool fine) {
    const auto current = readNow();
    if (!current) return;
    const double size = fine ? 1.0 / 64 : 1.0 / 16;
    if (!m_setFn) return;
    const double target = *current + (up ? size : -size);
    const auto display = m_backlight.builtInDisplay();
    if (!display) return;
    double next = std::round(target / size) * size;
    next = next <= 0 ? 0 : (next > 1 ? 1 : next);
    m_backlight.setBrightness(*display, static_cast<float>(next));
    m_last = next;
    if (onChange) onChange(next);
}

} // namespace vanto
