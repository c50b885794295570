/*
 * Keeps a copy of the sound server's sinks and default sink, and answers reads from it. Callbacks
 * on the libpulse thread fill the copy: a ready connection subscribes to changes and requests the
 * server info and the sink list, and later events request them again. Each new reading is compared
 * with the last, and the differences are posted to the main queue as notes for the listeners.
 * Setters only send a request; its effect comes back as a server event. The libpulse thread lock
 * guards the copy, and a lost connection is retried with growing pauses.
 */
#include "Linux/AudioPulse.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <pulse/pulseaudio.h>

namespace vanto {

namespace {

// Holds the libpulse thread lock for a scope (main-thread callers only).
class Locked {
public:
    // Callbacks already run on the libpulse thread with this lock held and must not take it again.
    // Methods ending in Locked therefore expect it held and leave the locking to their callers.
    explicit Locked(pa_threaded_mainloop* l) : m_l(l) { pa_threaded_mainloop_lock(m_l); }
    ~Locked() { pa_threaded_mainloop_unlock(m_l); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    pa_threaded_mainloop* m_l;
};

std::string prop(const pa_proplist* p, const char* key) {
    const char* v = p ? pa_proplist_gets(p, key) : nullptr;
    return v ? v : "";
}

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

constexpr auto kFirstConnectWait = std::chrono::seconds(2);
constexpr int kMaxRetrySeconds = 30;

} // namespace

AudioPulse::AudioPulse(MainQueue& queue) : m_queue(queue), m_listeners(std::make_shared<Listeners>()) {}

AudioPulse::~AudioPulse() {
    // Notes still waiting in the main queue hold only a weak reference, so once the list is gone
    // they call nobody.
    m_listeners.reset();
    if (!m_loop) return;
    pa_threaded_mainloop_lock(m_loop);
    if (m_retry) pa_threaded_mainloop_get_api(m_loop)->time_free(m_retry);
    if (m_context) {
        // Disconnecting changes the context's state, which would call onState and schedule a
        // reconnect for an object being destroyed, so the callbacks come off first.
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    // Stopping waits for the libpulse thread to finish, and that thread needs the lock, so it must
    // be released before the stop.
    pa_threaded_mainloop_unlock(m_loop);
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
}

void AudioPulse::beginConnecting() {
    // Only the first call gets past this line. If the thread cannot be started, m_loop stays null
    // for good, and the public reads and setters test for that before they lock.
    if (m_begun.exchange(true)) return;
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop || pa_threaded_mainloop_start(m_loop) < 0) {
        if (m_loop) pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
        return;
    }
    Locked l(m_loop);
    connectLocked();
}

void AudioPulse::ensureStarted() {
    // Once the connection has been begun, by whichever method, nobody waits here; the questions
    // are answered from whatever the copy holds.
    if (m_begun.load()) return;
    beginConnecting();
    std::unique_lock g(m_waitLock);
    // The wait uses a mutex of its own and runs without the libpulse lock, or the callbacks that
    // end it could not run. The m_settled test catches an answer that came before the wait began.
    m_waitCv.wait_for(g, kFirstConnectWait, [this] { return m_settled; });
}

void AudioPulse::connectLocked() {
    pa_proplist* pl = pa_proplist_new();
    pa_proplist_sets(pl, PA_PROP_APPLICATION_NAME, "Tessaryl");
    pa_proplist_sets(pl, PA_PROP_APPLICATION_ID, "vanto");
    m_context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_loop), "Tessaryl", pl);
    pa_proplist_free(pl);
    if (!m_context) return;
    pa_context_set_state_callback(m_context, &AudioPulse::onState, this);
    pa_context_set_subscribe_callback(
        m_context,
        [](pa_context* c, pa_subscription_event_type_t t, uint32_t i, void* s) { onEvent(c, t, i, s); },
        this);
    // With this flag libpulse does not start a server of its own when none is running; the retry
    // timer looks for one later.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        scheduleReconnectLocked();
}

void AudioPulse::scheduleReconnectLocked() {
    // Remembered before the reset, so that listeners hear of a lost server once and not again
    // after each failed retry.
    const bool wasConnected = m_connected;
    m_connected = false;
    m_initialPending = 0;
    m_sinks.clear();
    m_defaultName.clear();
    // Releases a caller waiting in ensureStarted as soon as the failure is known, rather than
    // after the full wait.
    settleLocked();
    if (wasConnected) {
        post(Note::defaultOutput);
        post(Note::devices);
    }
    // A failed attempt can arrive here both from connectLocked and from onState. One pending timer
    // is enough, and a second would overwrite the pointer to the first.
    if (m_retry) return;
    timeval tv;
    pa_gettimeofday(&tv);
    pa_timeval_add(&tv, pa_usec_t(m_retrySeconds) * PA_USEC_PER_SEC);
    // The pauses run 1, 2, 4, 8, 16, then 30 seconds from there on; a ready connection sets them
    // back to 1.
    m_retrySeconds = std::min(m_retrySeconds * 2, kMaxRetrySeconds);
    auto* api = pa_threaded_mainloop_get_api(m_loop);
    m_retry = api->time_new(
        api, &tv,
        [](pa_mainloop_api* a, pa_time_event* e, const timeval*, void* s) {
            auto* self = static_cast<AudioPulse*>(s);
            // The timer fires once. It is freed and m_retry cleared before connecting, because a
            // connection that fails at once schedules the next timer, which a set m_retry would
            // prevent.
            a->time_free(e);
            self->m_retry = nullptr;
            // A failed context cannot be connected again, so it is replaced by a new one. Its
            // callbacks come off first, so that the disconnect does not report another failure.
            if (self->m_context) {
                pa_context_set_state_callback(self->m_context, nullptr, nullptr);
                pa_context_set_subscribe_callback(self->m_context, nullptr, nullptr);
                pa_context_disconnect(self->m_context);
                pa_context_unref(self->m_context);
                self->m_context = nullptr;
            }
            self->connectLocked();
        },
        this);
}

void AudioPulse::onState(pa_context* c, void* s) {
    auto* self = static_cast<AudioPulse*>(s);
    // Ignores a context that is no longer the current one.
    if (c != self->m_context) return;
    switch (pa_context_get_state(c)) {
    case PA_CONTEXT_READY: {
        self->m_connected = true;
        self->m_retrySeconds = 1;
        const auto mask = static_cast<pa_subscription_mask_t>(
            PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER | PA_SUBSCRIPTION_MASK_CARD);
        // Releasing the operation gives up only this reference to it; the request itself still
        // runs. The same holds for the other requests here.
        if (auto* op = pa_context_subscribe(c, mask, nullptr, nullptr)) pa_operation_unref(op);
        // Two first answers are awaited, the server info and the sink list, and each is counted
        // off in its callback.
        self->m_initialPending = 2;
        self->requestServerInfoLocked();
        self->requestSinksLocked();
        break;
    }
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        self->scheduleReconnectLocked();
        break;
    default:
        break;
    }
}

void AudioPulse::onEvent(pa_context*, int type, std::uint32_t, void* s) {
    auto* self = static_cast<AudioPulse*>(s);
    switch (type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) {
    case PA_SUBSCRIPTION_EVENT_SERVER:
        self->requestServerInfoLocked();
        break;
    case PA_SUBSCRIPTION_EVENT_SINK:
    case PA_SUBSCRIPTION_EVENT_CARD:
        self->requestSinksLocked();
        break;
    default:
        break;
    }
}

void AudioPulse::requestServerInfoLocked() {
    if (auto* op = pa_context_get_server_info(m_context, &AudioPulse::onServerInfo, this))
        pa_operation_unref(op);
}

void AudioPulse::requestSinksLocked() {
    // Leftovers of an earlier, unfinished list must not mix with the new one.
    m_incoming.clear();
    if (auto* op = pa_context_get_sink_info_list(m_context, &AudioPulse::onSinkInfo, this))
        pa_operation_unref(op);
}

void AudioPulse::initialStepDoneLocked() {
    // The first answer brings the count from 2 to 1 and stops here. The second brings it to 0,
    // wakes the waiting caller and announces everything at once, so the default sink is not
    // announced before the sinks are known.
    if (--m_initialPending > 0) return;
    settleLocked();
    post(Note::defaultOutput);
    post(Note::devices);
}

void AudioPulse::settleLocked() {
    {
        std::lock_guard g(m_waitLock);
        m_settled = true;
    }
    m_waitCv.notify_all();
}

void AudioPulse::onServerInfo(pa_context*, const pa_server_info* info, void* s) {
    auto* self = static_cast<AudioPulse*>(s);
    // Compares the default's id rather than its name. If the new default is not in the sink list
    // yet, the id is empty for now, and onSinkInfo posts again when the sink turns up.
    const auto before = self->defaultIndexLocked();
    self->m_defaultName = info && info->default_sink_name ? info->default_sink_name : "";
    if (self->m_initialPending > 0) {
        self->initialStepDoneLocked();
        return;
    }
    if (self->defaultIndexLocked() != before) self->post(Note::defaultOutput);
}

// Runs once for each sink with eol at 0, then a last time with eol above 0 at the end of the list
// or below 0 on an error. Sinks collect in m_incoming and replace m_sinks only at the end, so
// readers never see half a list.
void AudioPulse::onSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* s) {
    auto* self = static_cast<AudioPulse*>(s);
    if (eol == 0 && info) {
        Sink k;
        k.name = info->name ? info->name : "";
        SinkProps p;
        p.name = k.name;
        p.bus = prop(info->proplist, PA_PROP_DEVICE_BUS);
        p.api = prop(info->proplist, PA_PROP_DEVICE_API);
        p.formFactor = prop(info->proplist, PA_PROP_DEVICE_FORM_FACTOR);
        p.profile = prop(info->proplist, PA_PROP_DEVICE_PROFILE_NAME);
        p.deviceClass = prop(info->proplist, PA_PROP_DEVICE_CLASS);
        if (info->active_port && info->active_port->name) p.activePort = info->active_port->name;
        if (info->active_port) p.activePortType = info->active_port->type;
        k.transport = transportOf(p);
        k.headphones = headphonesOf(p);
        std::string description = info->description ? info->description : k.name;
        // A sound card with several outputs names the one in use, as desktops do: "Headphones – Built-in
        // Audio".
        if (info->n_ports > 1 && info->active_port && info->active_port->description)
            description = std::string(info->active_port->description) + " \u2013 " + description;
        k.displayName = description;
        k.channels = info->channel_map.channels;
        k.maxVolume = pa_cvolume_max(&info->volume);
        k.channelVolumes.assign(info->volume.values, info->volume.values + info->volume.channels);
        k.mute = info->mute != 0;
        // Index 0 is stored as id 1, which keeps 0 free to mean no device; the setters subtract
        // the 1 again.
        self->m_incoming[info->index + 1] = std::move(k);
        return;
    }
    // An error drops the partial list and keeps the last complete one. The first step still has to
    // be counted, or a caller in ensureStarted would wait for its whole time limit.
    if (eol < 0) {
        self->m_incoming.clear();
        if (self->m_initialPending > 0) self->initialStepDoneLocked();
        return;
    }
    // Tell the listeners what changed between the last reading and this one.
    const auto beforeDefault = self->defaultIndexLocked();
    const std::map<DeviceId, Sink> beforeSinks = self->m_sinks;
    self->m_sinks.swap(self->m_incoming);
    self->m_incoming.clear();
    // The first reading has nothing to be compared with; initialStepDoneLocked announces the
    // default and the list without looking for differences.
    if (self->m_initialPending > 0) {
        self->initialStepDoneLocked();
        return;
    }
    const auto after = self->defaultIndexLocked();
    // The size alone misses a swap: from ids 1 and 2 to ids 1 and 3 the count stays 2, but the
    // loop does not find 3 among the old ones. With equal sizes and every new id found, the two
    // sets are the same.
    bool listChanged = beforeSinks.size() != self->m_sinks.size();
    for (const auto& [id, sink] : self->m_sinks) {
        auto old = beforeSinks.find(id);
        if (old == beforeSinks.end()) {
            listChanged = true;
            continue;
        }
        const bool described =
            old->second.displayName != sink.displayName || old->second.transport != sink.transport ||
            old->second.headphones != sink.headphones || old->second.channels != sink.channels;
        if (described) listChanged = true;
        // The followed device's name or kind changed (another port of the card): it is followed afresh.
        if (described && after == id && beforeDefault == id) self->post(Note::defaultOutput);
        // Compares the loudest channel, which is the value volume reports, so a change to the
        // quieter channels alone posts nothing.
        if (old->second.maxVolume != sink.maxVolume) self->post(Note::volume, id);
        if (old->second.mute != sink.mute) self->post(Note::mute, id);
    }
    if (after != beforeDefault) self->post(Note::defaultOutput);
    if (listChanged) self->post(Note::devices);
}

// The server gives its default as a name, so the id is found by searching the sinks. The result is
// empty when no default is known or its sink is not listed.
std::optional<AudioDevices::DeviceId> AudioPulse::defaultIndexLocked() const {
    if (m_defaultName.empty()) return std::nullopt;
    for (const auto& [id, sink] : m_sinks)
        if (sink.name == m_defaultName) return id;
    return std::nullopt;
}

// The pointer leads into m_sinks and is good only while the lock is held, since the next finished
// list replaces the map's contents.
const AudioPulse::Sink* AudioPulse::sinkLocked(DeviceId id) const {
    auto it = m_sinks.find(id);
    return it == m_sinks.end() ? nullptr : &it->second;
}

// Carries a note from the libpulse thread to the main queue. Listeners run there later, outside
// the callback that posted it, so they can call back into this class and take the lock.
void AudioPulse::post(Note note, DeviceId id) {
    std::weak_ptr<Listeners> weak = m_listeners;
    m_queue.post([weak, note, id] {
        if (auto l = weak.lock()) l->notify(note, id);
    });
}

// The first matching rule wins, so the order matters. A sink on bus "pci" with port
// "hdmi-output-0" is HDMI, while the same bus with port "analog-output-speaker" gets as far as the
// built-in rule.
AudioDevices::Transport AudioPulse::transportOf(const SinkProps& p) {
    if (startsWith(p.name, "raop_output.") || startsWith(p.name, "raop_sink.")) return Transport::airplay;
    if (p.bus == "bluetooth" || p.api == "bluez5" || startsWith(p.name, "bluez_"))
        return Transport::bluetooth;
    // DisplayPort audio shows as HDMI here; both are on the graphics card, so before the bus test.
    if (startsWith(p.activePort, "hdmi-output") || startsWith(p.profile, "hdmi") || p.formFactor == "tv")
        return Transport::hdmi;
    if (p.formFactor == "internal" || p.bus == "pci" || p.bus == "platform") return Transport::builtIn;
    if (p.bus == "usb") return Transport::usb;
    if (p.deviceClass == "abstract") return Transport::virtualDevice;
    return Transport::unknown;
}

bool AudioPulse::headphonesOf(const SinkProps& p) {
    const std::string& f = p.formFactor;
    if (f == "headphone" || f == "headset" || f == "handset") return true;
    // Reached when the form factor does not settle it, as with a computer's own sound card, where
    // only the port in use tells headphones from speakers.
    switch (p.activePortType) {
    case PA_DEVICE_PORT_TYPE_HEADPHONES:
    case PA_DEVICE_PORT_TYPE_HEADSET:
    case PA_DEVICE_PORT_TYPE_HANDSET:
    case PA_DEVICE_PORT_TYPE_EARPIECE:
        return true;
    default:
        return false;
    }
}

bool AudioPulse::isHeadphones(DeviceId id) {
    ensureStarted();
    if (!m_loop) return false;
    Locked l(m_loop);
    const Sink* s = sinkLocked(id);
    return s && s->headphones;
}

bool AudioPulse::available() const {
    // Even a const question may have to start the connection, hence the cast.
    auto* self = const_cast<AudioPulse*>(this);
    self->ensureStarted();
    if (!m_loop) return false;
    Locked l(m_loop);
    return m_connected;
}

std::optional<AudioDevices::DeviceId> AudioPulse::defaultOutputDevice() {
    ensureStarted();
    if (!m_loop) return std::nullopt;
    Locked l(m_loop);
    return defaultIndexLocked();
}

bool AudioPulse::setDefaultOutputDevice(DeviceId id) {
    ensureStarted();
    if (!m_loop) return false;
    Locked l(m_loop);
    const Sink* s = sinkLocked(id);
    if (!s || !m_connected) return false;
    // The result says only that the request was sent. The copy is left alone and follows when the
    // server reports the change. m_connected was tested above because m_context can be null
    // between attempts.
    auto* op = pa_context_set_default_sink(m_context, s->name.c_str(), nullptr, nullptr);
    if (op) pa_operation_unref(op);
    return op != nullptr;
}

std::optional<std::vector<AudioDevices::DeviceId>> AudioPulse::devices() {
    ensureStarted();
    if (!m_loop) return std::nullopt;
    Locked l(m_loop);
    // No connection gives nothing at all, while a connected server without sinks gives an empty
    // list.
    if (!m_connected) return std::nullopt;
    std::vector<DeviceId> ids;
    for (const auto& [id, s] : m_sinks)
        ids.push_back(id);
    return ids;
}

// The shared body of the simple reads. It needs a parameter called id, and for an unknown sink or
// a missing loop it returns an empty optional or false, depending on the method's return type. The
// result is built before the lock is released, so s is still valid while expr is read.
#define VANTO_SINK_READ(expr)                                                                                \
    ensureStarted();                                                                                         \
    if (!m_loop) return {};                                                                                  \
    Locked l(m_loop);                                                                                        \
    const Sink* s = sinkLocked(id);                                                                          \
    if (!s) return {};                                                                                       \
    return expr;

// Known sinks answer with their channel count here and are never hidden; an unknown id gets an
// empty answer to both.
std::optional<std::size_t> AudioPulse::outputStreamCount(DeviceId id){
    VANTO_SINK_READ(s->channels)} std::optional<bool> AudioPulse::isHidden(DeviceId id){
    VANTO_SINK_READ(false)} std::optional<std::string> AudioPulse::name(DeviceId id){
    VANTO_SINK_READ(
        s->displayName)} std::optional<AudioDevices::Transport> AudioPulse::transport(DeviceId id) {
    VANTO_SINK_READ(s->transport)
}
bool AudioPulse::hasVolume(DeviceId id){
    VANTO_SINK_READ(true)} std::optional<float> AudioPulse::volume(DeviceId id){
    // 65536 units read as 1.0 and 32768 as 0.5. A sink raised above full reads as more than 1, for
    // example 98304 as 1.5.
    VANTO_SINK_READ(float(double(s->maxVolume) /
                          PA_VOLUME_NORM))} std::optional<bool> AudioPulse::volumeSettable(DeviceId id) {
    VANTO_SINK_READ(!s->channelVolumes.empty())
}
bool AudioPulse::hasMute(DeviceId id){
    VANTO_SINK_READ(true)} std::optional<bool> AudioPulse::mute(DeviceId id) {
    VANTO_SINK_READ(s->mute)
}

#undef VANTO_SINK_READ

bool AudioPulse::setVolume(DeviceId id, float level) {
    ensureStarted();
    // NaN would pass through the clamp below unchanged and has no meaningful integer value, so it
    // is turned away here along with the infinities.
    if (!m_loop || !std::isfinite(level)) return false;
    Locked l(m_loop);
    const Sink* s = sinkLocked(id);
    // The size limit protects the copy into the fixed array of pa_cvolume, and the test for empty
    // leaves at least one channel to scale.
    if (!s || !m_connected || s->channelVolumes.empty() || s->channelVolumes.size() > PA_CHANNELS_MAX)
        return false;
    // The server allows more than full; "full" from a key or the slider must not turn that down.
    if (level >= 1.0f && s->maxVolume > PA_VOLUME_NORM) return false;
    pa_cvolume cv;
    pa_cvolume_init(&cv);
    cv.channels = static_cast<std::uint8_t>(s->channelVolumes.size());
    std::copy(s->channelVolumes.begin(), s->channelVolumes.end(), cv.values);
    const double clamped = std::clamp(double(level), 0.0, 1.0);
    // Scaling sets the loudest channel to the target and keeps the balance: channels at 40000 and
    // 20000 with level 0.5 become 32768 and 16384. When all are at 0 there is no balance to keep,
    // and they all get the target.
    pa_cvolume_scale(&cv, static_cast<pa_volume_t>(std::llround(clamped * PA_VOLUME_NORM)));
    auto* op = pa_context_set_sink_volume_by_index(m_context, id - 1, &cv, nullptr, nullptr);
    if (op) pa_operation_unref(op);
    return op != nullptr;
}

bool AudioPulse::setMute(DeviceId id, bool muted) {
    ensureStarted();
    if (!m_loop) return false;
    Locked l(m_loop);
    // Id 0 never gets past this test, because stored ids start at 1, so the subtraction below
    // cannot go under 0.
    if (!sinkLocked(id) || !m_connected) return false;
    auto* op = pa_context_set_sink_mute_by_index(m_context, id - 1, muted ? 1 : 0, nullptr, nullptr);
    if (op) pa_operation_unref(op);
    return op != nullptr;
}

// All four kinds of listener share one list, and the filter added here picks the notes out. A
// volume listener for device 3 ignores a mute note for 3 and a volume note for 4. As with the
// reads, the first call may wait for the server.
Subscription AudioPulse::listen(int note, DeviceId id, std::function<void()> fn) {
    ensureStarted();
    // The volume and mute of one device; the default output and the device list of any.
    return m_listeners->add(
        [wanted = static_cast<Note>(note), device = id, fn = std::move(fn)](Note n, DeviceId d) {
            if (n == wanted && (d == device || n == Note::defaultOutput || n == Note::devices)) fn();
        });
}

Subscription AudioPulse::listenDefaultOutput(std::function<void()> fn) {
    return listen(int(Note::defaultOutput), 0, std::move(fn));
}
Subscription AudioPulse::listenDevices(std::function<void()> fn) {
    return listen(int(Note::devices), 0, std::move(fn));
}
Subscription AudioPulse::listenVolume(DeviceId id, std::function<void()> fn) {
    return listen(int(Note::volume), id, std::move(fn));
}
Subscription AudioPulse::listenMute(DeviceId id, std::function<void()> fn) {
    return listen(int(Note::mute), id, std::move(fn));
}

} // namespace vanto
