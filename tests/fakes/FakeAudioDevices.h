/*
 * Answers audio queries from a map of devices and keeps listeners in four registries: default
 * output, device list, volume and mute. A write through the port is recorded first and then, with
 * echo on, takes the same path as a change made by the test: the state is stored and the matching
 * listeners run before the call returns. Nothing is locked, so a test should stay on one thread.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Ports/AudioDevices.h"

namespace vanto::test {

// An audio system the test sets up device by device. Writes are recorded; with echo on (the
// default) a write also changes the device and calls its listeners, as the real system would.
class FakeAudioDevices final : public AudioDevices {
public:
    ~FakeAudioDevices() override;
    // An empty optional stands for a reading that fails, while hasVolume and hasMute tell whether
    // the control exists at all. The defaults describe a visible, working output at half level.
    struct Device {
        std::optional<std::string> name = "Device";
        Transport transport = Transport::unknown;
        bool transportReadable = true;
        bool headphones = false;
        std::optional<std::size_t> streams = 2;
        std::optional<bool> hidden = false;
        bool hasVolume = true;
        std::optional<float> volume = 0.5f;
        std::optional<bool> settable = true;
        bool hasMute = true;
        std::optional<bool> mute = false;
    };

    // Changes only the answer of available(); the other calls go on working.
    bool up = true;
    // When off, writes are still recorded and still return true, but the device keeps its values
    // and no listener runs.
    bool echo = true;
    std::map<DeviceId, Device> devs;
    // Kept apart from devs: to remove a device, erase it from both.
    std::vector<DeviceId> order;       // the system's listing order
    std::optional<DeviceId> defaultId; // nothing: the default can't be read
    bool listReadable = true;
    std::vector<std::pair<DeviceId, float>> volumeWrites;
    std::vector<std::pair<DeviceId, bool>> muteWrites;
    std::vector<DeviceId> defaultWrites;

    // The returned reference stays valid while other devices are added, as a map doesn't move its
    // elements.
    Device& add(DeviceId id) { return add(id, Device{}); }
    // Tells no listener; call fireList for that. Adding an id again replaces the device but lists
    // it twice.
    Device& add(DeviceId id, Device d) {
        devs[id] = std::move(d);
        order.push_back(id);
        return devs[id];
    }

    bool available() const override { return up; }
    std::optional<DeviceId> defaultOutputDevice() override { return defaultId; }
    // An unknown id is recorded and gets true, but doesn't become the default.
    bool setDefaultOutputDevice(DeviceId id) override {
        defaultWrites.push_back(id);
        if (echo && devs.count(id)) switchDefault(id);
        return true;
    }
    std::optional<std::vector<DeviceId>> devices() override {
        if (!listReadable) return std::nullopt;
        return order;
    }
    bool isHeadphones(DeviceId id) override { return dev(id) && dev(id)->headphones; }
    // Here and in the readings below, an unknown device answers like an unreadable one.
    std::optional<std::size_t> outputStreamCount(DeviceId id) override {
        return dev(id) ? dev(id)->streams : std::nullopt;
    }
    std::optional<bool> isHidden(DeviceId id) override { return dev(id) ? dev(id)->hidden : std::nullopt; }
    std::optional<std::string> name(DeviceId id) override { return dev(id) ? dev(id)->name : std::nullopt; }
    std::optional<Transport> transport(DeviceId id) override {
        if (!dev(id) || !dev(id)->transportReadable) return std::nullopt;
        return dev(id)->transport;
    }
    bool hasVolume(DeviceId id) override { return dev(id) && dev(id)->hasVolume; }
    // hasVolume is false for an unknown id too, so dev(id) can't be null when it is used. A device
    // without volume gives nothing even though its volume field holds 0.5.
    std::optional<float> volume(DeviceId id) override {
        return hasVolume(id) ? dev(id)->volume : std::nullopt;
    }
    std::optional<bool> volumeSettable(DeviceId id) override {
        return hasVolume(id) ? dev(id)->settable : std::nullopt;
    }
    // The level is recorded as passed, without clamping, so a test sees exactly what was asked
    // for. The settable flag isn't consulted.
    bool setVolume(DeviceId id, float level) override {
        volumeWrites.emplace_back(id, level);
        if (echo && dev(id)) setLevel(id, level);
        return true;
    }
    bool hasMute(DeviceId id) override { return dev(id) && dev(id)->hasMute; }
    std::optional<bool> mute(DeviceId id) override { return hasMute(id) ? dev(id)->mute : std::nullopt; }
    bool setMute(DeviceId id, bool m) override {
        muteWrites.emplace_back(id, m);
        if (echo && dev(id)) setMuted(id, m);
        return true;
    }

    // Listeners without a device are filed under 0, the id that fire is given for them. Their
    // registries are separate, so this can't clash with a device numbered 0.
    Subscription listenDefaultOutput(std::function<void()> fn) override {
        return listen(m_default, 0, std::move(fn));
    }
    Subscription listenDevices(std::function<void()> fn) override { return listen(m_list, 0, std::move(fn)); }
    Subscription listenVolume(DeviceId id, std::function<void()> fn) override {
        return listen(m_volume, id, std::move(fn));
    }
    Subscription listenMute(DeviceId id, std::function<void()> fn) override {
        return listen(m_mute, id, std::move(fn));
    }

    // The system's side: change something and tell the listeners.
    void setLevel(DeviceId id, float level) {
        // Stored before firing, so a listener that reads the level gets the new one. An equal
        // level fires as well. An unknown id creates a default device that isn't in the listing
        // order.
        devs[id].volume = level;
        fire(m_volume, id);
    }
    void setMuted(DeviceId id, bool m) {
        devs[id].mute = m;
        fire(m_mute, id);
    }
    void switchDefault(DeviceId id) {
        defaultId = id;
        fire(m_default, 0);
    }
    // Notifies without changing anything: for a repeated notice, or after a test has edited
    // defaultId by hand.
    void fireDefault() { fire(m_default, 0); }
    void fireList() { fire(m_list, 0); }
    // Leaves out the listeners for the default output and the device list.
    std::size_t valueListeners() const { return count(m_volume) + count(m_mute); }
    std::size_t valueListenersOn(DeviceId id) const { return count(m_volume, id) + count(m_mute, id); }

private:
    struct Entry {
        DeviceId id;
        std::function<void()> fn;
    };
    using Registry = std::map<int, Entry>;

    Device* dev(DeviceId id) {
        auto it = devs.find(id);
        return it == devs.end() ? nullptr : &it->second;
    }
    Subscription listen(const std::shared_ptr<Registry>& reg, DeviceId id, std::function<void()> fn) {
        // Keys are never reused, so ending an old subscription can't remove a newer listener.
        const int key = m_next++;
        (*reg)[key] = Entry{id, std::move(fn)};
        // The subscription doesn't keep the registry alive: one that outlasts this object finds it
        // gone and does nothing.
        std::weak_ptr<Registry> weak = reg;
        return Subscription([weak, key] {
            if (auto r = weak.lock()) r->erase(key);
        });
    }
    static void fire(const std::shared_ptr<Registry>& reg, DeviceId id) {
        // A listener may subscribe or unsubscribe while it runs, which would upset a loop over the
        // registry itself. The copy keeps the loop valid, and the count check skips listeners
        // removed earlier in the same round. Those added meanwhile wait for the next one.
        const Registry copy = *reg;
        for (const auto& [key, e] : copy)
            if (e.id == id && reg->count(key)) e.fn();
    }
    // Without an id it counts the listeners of all devices.
    static std::size_t count(const std::shared_ptr<Registry>& reg,
                             std::optional<DeviceId> id = std::nullopt) {
        std::size_t n = 0;
        for (const auto& [k, e] : *reg)
            if (!id || e.id == *id) ++n;
        return n;
    }

    int m_next = 0;
    std::shared_ptr<Registry> m_default = std::make_shared<Registry>();
    std::shared_ptr<Registry> m_list = std::make_shared<Registry>();
    std::shared_ptr<Registry> m_volume = std::make_shared<Registry>();
    std::shared_ptr<Registry> m_mute = std::make_shared<Registry>();
};

} // namespace vanto::test
