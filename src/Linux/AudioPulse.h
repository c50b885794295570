#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Core/ListenerList.h"
#include "Ports/AudioDevices.h"
#include "Ports/MainQueue.h"

struct pa_threaded_mainloop;
struct pa_context;
struct pa_sink_info;
struct pa_server_info;
struct pa_time_event;

namespace vanto {

// Output devices on a PulseAudio server (PipeWire's pulse server too): each sink is a device, its
// id the sink's index plus one (0 means no device to the monitor, and the first sink is index 0).
// libpulse runs on its own thread and keeps a copy of the server's default sink and sink list,
// refreshed on the server's change events; reads answer from that copy and listeners are called on
// the main queue once it is current. A lost server is tried again in the background.
class AudioPulse final : public AudioDevices {
public:
    explicit AudioPulse(MainQueue& queue);
    ~AudioPulse() override;

    bool available() const override;
    // Starts the connection to the sound server and returns at once: until the server has answered
    // there are no devices, and the listeners hear of them when it does. Without it, the first
    // question waits up to 2 s for the answer.
    void beginConnecting();
    std::optional<DeviceId> defaultOutputDevice() override;
    bool setDefaultOutputDevice(DeviceId id) override;
    std::optional<std::vector<DeviceId>> devices() override;
    std::optional<std::size_t> outputStreamCount(DeviceId id) override;
    std::optional<bool> isHidden(DeviceId id) override;
    std::optional<std::string> name(DeviceId id) override;
    std::optional<Transport> transport(DeviceId id) override;
    bool isHeadphones(DeviceId id) override;
    bool hasVolume(DeviceId id) override;
    std::optional<float> volume(DeviceId id) override;
    std::optional<bool> volumeSettable(DeviceId id) override;
    bool setVolume(DeviceId id, float level) override;
    bool hasMute(DeviceId id) override;
    std::optional<bool> mute(DeviceId id) override;
    bool setMute(DeviceId id, bool muted) override;
    Subscription listenDefaultOutput(std::function<void()> fn) override;
    Subscription listenDevices(std::function<void()> fn) override;
    Subscription listenVolume(DeviceId id, std::function<void()> fn) override;
    Subscription listenMute(DeviceId id, std::function<void()> fn) override;

    // What a sink's name and properties say about its connection.
    struct SinkProps {
        std::string name, bus, api, formFactor, profile, activePort, deviceClass;
        std::uint32_t activePortType = 0; // the server's port type (0: unknown)
    };
    static Transport transportOf(const SinkProps& p);
    // Headphones, a headset or earbuds, by the device's form factor or the type of its port in use.
    static bool headphonesOf(const SinkProps& p);

    struct Sink {
        std::string displayName;
        Transport transport = Transport::unknown;
        bool headphones = false;
        std::size_t channels = 0;
        std::uint32_t maxVolume = 0; // the loudest channel, in the server's units (65536 is full)
        std::vector<std::uint32_t> channelVolumes;
        bool mute = false;
        std::string name;
        friend bool operator==(const Sink&, const Sink&) = default;
    };

private:
    enum class Note { defaultOutput, devices, volume, mute };
    using Listeners = ListenerList<Note, DeviceId>;

    void ensureStarted();
    void connectLocked();
    void scheduleReconnectLocked();
    void requestServerInfoLocked();
    void requestSinksLocked();
    std::optional<DeviceId> defaultIndexLocked() const;
    const Sink* sinkLocked(DeviceId id) const;
    void post(Note note, DeviceId id = 0);
    void initialStepDoneLocked();
    void settleLocked();
    Subscription listen(int note, DeviceId id, std::function<void()> fn);

    static void onState(pa_context* c, void* self);
    static void onEvent(pa_context* c, int type, std::uint32_t index, void* self);
    static void onServerInfo(pa_context* c, const pa_server_info* info, void* self);
    static void onSinkInfo(pa_context* c, const pa_sink_info* info, int eol, void* self);

    MainQueue& m_queue;
    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_time_event* m_retry = nullptr;
    int m_retrySeconds = 1;
    std::atomic<bool> m_begun{false};

    // Guarded by the libpulse thread lock.
    bool m_connected = false;
    int m_initialPending = 0;
    std::string m_defaultName;
    std::map<DeviceId, Sink> m_sinks;
    std::map<DeviceId, Sink> m_incoming;

    // The first connection is awaited, briefly, so that start-up reads see the server.
    std::mutex m_waitLock;
    std::condition_variable m_waitCv;
    bool m_settled = false;

    std::shared_ptr<Listeners> m_listeners;
};

} // namespace vanto
