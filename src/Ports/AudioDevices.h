#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Core/Published.h"

namespace vanto {

// The audio system's output devices, their volume and mute. Reads answer at once from what the
// audio system last told; writes are asked for and their effect comes back through the listeners.
class AudioDevices {
public:
    using DeviceId = std::uint32_t;
    // How a device is connected; it decides, with the name, what kind of output it is.
    enum class Transport {
        unknown,
        builtIn,
        usb,
        bluetooth,
        bluetoothLE,
        hdmi,
        displayPort,
        airplay,
        virtualDevice
    };

    virtual ~AudioDevices() = default;

    // False when no audio system answers: every read fails, every write does nothing, no listener fires.
    virtual bool available() const = 0;

    virtual std::optional<DeviceId> defaultOutputDevice() = 0;
    // Makes the device the system's default output (and its alert output, where the system keeps one
    // apart). False when the request could not be sent.
    virtual bool setDefaultOutputDevice(DeviceId id) = 0;
    virtual std::optional<std::vector<DeviceId>> devices() = 0;

    virtual std::optional<std::size_t> outputStreamCount(DeviceId id) = 0;
    virtual std::optional<bool> isHidden(DeviceId id) = 0;
    virtual std::optional<std::string> name(DeviceId id) = 0;
    virtual std::optional<Transport> transport(DeviceId id) = 0;
    // Whether the audio system says the device is worn on the head (headphones, a headset, earbuds),
    // whatever its connection: a USB or wired headset is headphones as much as a Bluetooth one.
    // False when the system does not say.
    virtual bool isHeadphones(DeviceId) { return false; }

    virtual bool hasVolume(DeviceId id) = 0;
    virtual std::optional<float> volume(DeviceId id) = 0; // 0 to 1
    virtual std::optional<bool> volumeSettable(DeviceId id) = 0;
    virtual bool setVolume(DeviceId id, float level) = 0;

    virtual bool hasMute(DeviceId id) = 0;
    virtual std::optional<bool> mute(DeviceId id) = 0;
    virtual bool setMute(DeviceId id, bool muted) = 0;

    // Listeners, each called on the main thread until its subscription ends.
    virtual Subscription listenDefaultOutput(std::function<void()> fn) = 0;
    virtual Subscription listenDevices(std::function<void()> fn) = 0;
    virtual Subscription listenVolume(DeviceId id, std::function<void()> fn) = 0;
    virtual Subscription listenMute(DeviceId id, std::function<void()> fn) = 0;
};

} // namespace vanto
