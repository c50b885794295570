/*
 * Follows the default output device, its volume and mute state, and the list of devices that can
 * play sound. Listeners on the audio system drive it: a new default device moves the volume and
 * mute listeners over, and their calls reread the values and announce real changes. Requests to
 * change something go to the audio system only, and the stored state follows when the listeners
 * report back. Callbacks to the owner stay quiet until a short time after the start has passed.
 */
#include "Model/Services/VolumeMonitor.h"

#include <algorithm>
#include <cmath>

namespace vanto {

namespace {

// Changes ASCII letters only; the bytes of other UTF-8 characters pass through untouched.
std::string lowered(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool contains(const std::string& hay, const char* needle) {
    return hay.find(needle) != std::string::npos;
}

} // namespace

VolumeMonitor::VolumeMonitor(AudioDevices& audio, MainQueue& queue) : m_audio(audio), m_queue(queue) {}

void VolumeMonitor::start() {
    if (m_started) return;
    m_started = true;
    std::weak_ptr<int> alive = m_alive;
    // Both listeners are in place before the first reading below, so a change in between is not
    // missed.
    m_deviceListener = m_audio.listenDefaultOutput([this, alive] {
        if (alive.lock()) attach();
    });
    m_listListener = m_audio.listenDevices([this, alive] {
        if (alive.lock()) reloadOutputs();
    });
    attach();
    reloadOutputs();
    m_queue.after(Seconds(kQuietStart), [this, alive] {
        if (alive.lock()) m_ready = true;
    });
}

void VolumeMonitor::detachValueListeners() {
    m_volumeListener.cancel();
    m_muteListener.cancel();
}

// Device 0 stands for none attached yet. The listeners of the previous device go first, so that
// its changes are no longer taken for those of the new one.
void VolumeMonitor::attach() {
    if (m_device != 0) detachValueListeners();
    const auto id = m_audio.defaultOutputDevice();
    if (!id) return;
    const bool same = *id == m_device;
    const bool first = m_device == 0;
    m_device = *id;
    deviceName = name(*id).value_or("");
    output = OutputDevice{*id, deviceName, kind(*id, deviceName)};
    // The first device found is not a change, nor is being told of the same device again.
    if (!first && !same && m_ready && onOutputChange) onOutputChange(output.get());

    std::weak_ptr<int> alive = m_alive;
    auto reread = [this, alive] {
        if (alive.lock()) read(true);
    };
    if (m_audio.hasVolume(*id)) m_volumeListener = m_audio.listenVolume(*id, reread);
    if (m_audio.hasMute(*id)) m_muteListener = m_audio.listenMute(*id, reread);
    // The new device's level is taken over without an announcement, since nobody turned the
    // volume.
    read(false);
}

// A value the device lacks or fails to give keeps its previous reading. The new values are stored
// in any case; the threshold only decides whether the change is worth announcing.
void VolumeMonitor::read(bool announce) {
    std::optional<float> level;
    if (m_audio.hasVolume(m_device)) level = m_audio.volume(m_device);
    bool nextMuted = muted;
    if (m_audio.hasMute(m_device))
        if (auto m = m_audio.mute(m_device)) nextMuted = *m;
    double next = volume;
    // A level the system reports that is not a number, or above full, is no reading of ours to keep.
    if (level && std::isfinite(*level)) next = std::clamp(static_cast<double>(*level), 0.0, 1.0);
    const bool changed = std::fabs(next - volume) > kThreshold || nextMuted != muted;
    volume = next;
    muted = nextMuted;
    if (announce && changed && m_ready && onChange) onChange(volume, muted);
}

// NaN is dropped because it would pass both comparisons and reach the device; 1.7 becomes 1 and
// -0.2 becomes 0.
void VolumeMonitor::set(double level) {
    if (std::isnan(level)) return;
    const float value = level > 1 ? 1.0f : (level <= 0 ? 0.0f : static_cast<float>(level));
    const auto settable = m_audio.volumeSettable(m_device);
    if (!settable || !*settable) return;
    m_audio.setVolume(m_device, value);
    // Raising the level of a muted device makes it audible again, while setting it to 0 leaves the
    // mute as it is.
    if (muted && value > 0 && m_audio.hasMute(m_device)) m_audio.setMute(m_device, false);
}

bool VolumeMonitor::deviceHasMute() {
    return m_device != 0 && m_audio.hasMute(m_device);
}

void VolumeMonitor::setMute(bool value) {
    if (deviceHasMute()) m_audio.setMute(m_device, value);
}

// Stores nothing itself: the default-output listener leads to attach(), which takes the device
// over.
void VolumeMonitor::choose(DeviceId id) {
    m_audio.setDefaultOutputDevice(id);
}

void VolumeMonitor::reloadOutputs() {
    const auto ids = m_audio.devices();
    // When the devices cannot be listed, the previous list stays.
    if (!ids) return;
    std::vector<OutputDevice> list;
    for (DeviceId id : *ids) {
        const auto streams = m_audio.outputStreamCount(id);
        // Devices without output streams, such as plain microphones, cannot play anything. One
        // whose hidden flag is unknown is still listed, but one without a name is not.
        if (!streams || *streams == 0) continue;
        if (m_audio.isHidden(id).value_or(false)) continue;
        const auto n = name(id);
        if (!n) continue;
        list.push_back(OutputDevice{id, *n, kind(id, *n)});
    }
    sortForMenu(list);
    outputs = std::move(list);
}

// Built-in devices come first and keep their order among themselves. The rest go by bytes,
// capitals before small letters: "amp", "Zed" and a built-in "Speakers" become "Speakers", "Zed",
// "amp".
void VolumeMonitor::sortForMenu(std::vector<OutputDevice>& list) {
    std::stable_sort(list.begin(), list.end(), [](const OutputDevice& a, const OutputDevice& b) {
        const bool ab = a.kind == OutputDevice::Kind::builtIn, bb = b.kind == OutputDevice::Kind::builtIn;
        if (ab || bb) return ab && !bb;
        return a.name < b.name; // std::string compares bytes: code-point order for UTF-8
    });
}

std::optional<std::string> VolumeMonitor::name(DeviceId id) {
    return m_audio.name(id);
}

OutputDevice::Kind VolumeMonitor::kind(DeviceId id, const std::string& name) {
    return kindFor(m_audio.transport(id).value_or(AudioDevices::Transport::unknown), name,
                   m_audio.isHeadphones(id));
}

OutputDevice::Kind VolumeMonitor::kindFor(AudioDevices::Transport transport, const std::string& name,
                                          bool headphones) {
    using K = OutputDevice::Kind;
    const K k = kindByName(transport, name);
    // What the audio system says the device is wins over a name that does not say it: a USB
    // headset, or Bluetooth headphones whose name is a model number.
    if (headphones && (k == K::builtIn || k == K::bluetoothSpeaker || k == K::other)) return K::headphones;
    return k;
}

OutputDevice::Kind VolumeMonitor::kindByName(AudioDevices::Transport transport, const std::string& name) {
    using T = AudioDevices::Transport;
    using K = OutputDevice::Kind;
    const std::string n = lowered(name);
    switch (transport) {
    case T::airplay:
        return K::airplay;
    case T::bluetooth:
    case T::bluetoothLE:
        // The longer names must be tested first, since "airpods pro" also contains "airpods".
        if (contains(n, "airpods max")) return K::airpodsMax;
        if (contains(n, "airpods pro")) return K::airpodsPro;
        if (contains(n, "airpods")) return K::airpods;
        if (contains(n, "beats") || contains(n, "headphone") || contains(n, "buds")) return K::headphones;
        return K::bluetoothSpeaker;
    case T::builtIn:
        if (contains(n, "headphone") || contains(n, "external")) return K::headphones;
        return K::builtIn;
    case T::hdmi:
    case T::displayPort:
        return K::display;
    default:
        return K::other;
    }
}

} // namespace vanto
