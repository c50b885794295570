#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Published.h"
#include "Model/Services/OutputDevice.h"
#include "Ports/AudioDevices.h"
#include "Ports/MainQueue.h"

namespace vanto {

// Follows the default audio output: which device it is, its volume and mute, and the outputs the
// user can choose. Tells the hub of level and mute changes and of a switch of output, but only from
// 1.5 s after start, so what settles while starting never shows. Main thread only.
class VolumeMonitor {
public:
    using DeviceId = AudioDevices::DeviceId;
    static constexpr double kQuietStart = 1.5;
    static constexpr double kThreshold = 0.001;

    // The ports are not touched before start().
    VolumeMonitor(AudioDevices& audio, MainQueue& queue);
    VolumeMonitor(const VolumeMonitor&) = delete;
    VolumeMonitor& operator=(const VolumeMonitor&) = delete;

    std::function<void(double level, bool muted)> onChange;
    std::function<void(const OutputDevice&)> onOutputChange;

    // The last read level (0 to 1) and mute state of the followed device; plain values, not published.
    double volume = 0;
    bool muted = false;
    std::string deviceName;
    Published<OutputDevice> output{OutputDevice{}};
    Published<std::vector<OutputDevice>> outputs;

    // Registers the listeners, follows the current default output and lists the outputs. Runs once.
    void start();
    // Sets the followed device's volume, clamped to 0 to 1; unmutes a muted device when above 0.
    // A level that is not a number is ignored. The device's listener reports the new level.
    void set(double level);
    void reloadOutputs();
    // Makes the device the default output; the switch comes back through attach().
    void choose(DeviceId id);
    // Whether the followed device can be muted, and writing its mute (the media keys).
    bool deviceHasMute();
    void setMute(bool muted);

    bool ready() const { return m_ready; }
    DeviceId device() const { return m_device; }

    void attach();
    void read(bool announce);
    std::optional<std::string> name(DeviceId id);
    OutputDevice::Kind kind(DeviceId id, const std::string& name);

    // The kind a device's connection and name give.
    // `headphones`: the audio system says the device is worn on the head.
    static OutputDevice::Kind kindFor(AudioDevices::Transport transport, const std::string& name,
                                      bool headphones = false);
    static OutputDevice::Kind kindByName(AudioDevices::Transport transport, const std::string& name);
    // Menu order: built-in outputs first as the system lists them, then the rest by name (byte order).
    static void sortForMenu(std::vector<OutputDevice>& list);

private:
    void detachValueListeners();

    AudioDevices& m_audio;
    MainQueue& m_queue;
    bool m_started = false;
    bool m_ready = false;
    DeviceId m_device = 0;
    Subscription m_deviceListener;
    Subscription m_listListener;
    Subscription m_volumeListener;
    Subscription m_muteListener;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace vanto
