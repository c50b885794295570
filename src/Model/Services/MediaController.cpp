#include "Model/Services/MediaController.h"

#include <algorithm>
#include <cmath>

#include "Core/Base64.h"
#include "Core/Log.h"
#include "Core/UsageParsing.h"
#include "Model/Services/ScriptedPlayers.h"

namespace vanto {

using nlohmann::json;

namespace {
const json* member(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}
std::optional<std::string> stringAt(const json& obj, const char* key) {
    const json* v = member(obj, key);
    if (v && v->is_string()) return v->get<std::string>();
    return std::nullopt;
}
std::optional<double> numberAt(const json& obj, const char* key) {
    const json* v = member(obj, key);
    if (v && v->is_number()) {
        double d = v->get<double>();
        if (std::isfinite(d)) return d;
    }
    return std::nullopt;
}
std::optional<bool> boolAt(const json& obj, const char* key) {
    const json* v = member(obj, key);
    if (v && v->is_boolean()) return v->get<bool>();
    return std::nullopt;
}

std::string trimmed(const std::string& s) {
    const char* ws = " \t\r\n\f\v";
    auto b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}
} // namespace

MediaController::MediaController(Ports ports) : m_ports(std::move(ports)) {
    elapsedStamp = m_ports.queue.now();
}

MediaController::~MediaController() {
    *m_alive = false;
    m_fallback.reset();
    if (m_proc) {
        m_stopping = true;
        m_proc->terminate();
    }
}

void MediaController::start() {
    if (!m_ports.adapter) {
        useFallback("adapter not bundled");
        return;
    }
    const std::string program = m_ports.adapter->program;
    auto weak = alive();
    m_ports.queue.background([this, weak, program, &processes = m_ports.processes, &queue = m_ports.queue] {
        const auto status = processes.runAndWait(program, {"test"}, Seconds(8));
        const bool ok = status && *status == 0;
        queue.post([this, weak, ok] {
            auto a = weak.lock();
            if (!a || !*a) return;
            if (ok)
                startStream();
            else
                useFallback("adapter test failed");
        });
    });
    if (m_ports.sleep) {
        m_sleepObservers += m_ports.sleep->onWillSleep([this] { stopStream(); });
        m_sleepObservers += m_ports.sleep->onDidWake([this] {
            if (m_fallback) return;
            m_restarts = 0;
            startStream();
        });
    }
}

void MediaController::stop() {
    stopStream();
}

void MediaController::startStream() {
    if (m_proc || !m_ports.adapter) return;
    m_stopping = false;
    backend = std::string("Now Playing (all apps)");
    m_buffer.clear();
    const auto generation = ++m_streamGeneration;
    auto weak = alive();
    auto& queue = m_ports.queue;
    // Output and the end of an older stream (one stopped before a new one started) are not this
    // stream's: they would clear the new process or count as its failure.
    auto onOutput = [this, weak, generation, &queue](std::string bytes) {
        queue.post([this, weak, generation, bytes = std::move(bytes)] {
            auto a = weak.lock();
            if (a && *a && generation == m_streamGeneration) consume(bytes);
        });
    };
    auto onExit = [this, weak, generation, &queue](int status) {
        queue.post([this, weak, generation, status] {
            auto a = weak.lock();
            if (a && *a && generation == m_streamGeneration) streamEnded(status);
        });
    };
    std::string error;
    m_proc = m_ports.processes.startStreaming(m_ports.adapter->program, {"stream", "--debounce=80"}, onOutput,
                                              onExit, error);
    if (!m_proc) useFallback("couldn't start the adapter: " + error);
}

void MediaController::stopStream() {
    m_stopping = true;
    if (m_proc) {
        m_proc->terminate();
        m_proc.reset();
        // The stopped stream's last output and its end belong to no stream now.
        ++m_streamGeneration;
    }
}

void MediaController::streamEnded(int status) {
    m_proc.reset();
    if (m_stopping) return;
    m_restarts += 1;
    if (m_restarts > 3) {
        useFallback("adapter stopped (" + std::to_string(status) + ")");
        return;
    }
    auto weak = alive();
    m_ports.queue.after(Seconds(m_restarts * 2.0), [this, weak] {
        auto a = weak.lock();
        if (a && *a) startStream();
    });
}

void MediaController::useFallback(const std::string& reason) {
    Log::error("Now Playing falls back to Music and Spotify (" + reason + ")");
    stopStream();
    backend = std::string("Music and Spotify only");
    m_fallback = std::make_unique<ScriptedPlayers>(*this, m_ports.players, m_ports.queue);
    m_fallback->start();
}

void MediaController::consume(const std::string& bytes) {
    m_buffer += bytes;
    if (m_buffer.size() > kBufferLimit) m_buffer.clear();
    std::size_t start = 0;
    for (;;) {
        const auto nl = m_buffer.find('\n', start);
        if (nl == std::string::npos) break;
        std::string_view line(m_buffer.data() + start, nl - start);
        start = nl + 1;
        if (line.empty()) continue;
        json obj = json::parse(line, nullptr, false);
        if (obj.is_discarded() || !obj.is_object()) continue;
        const json* payload = member(obj, "payload");
        if (!payload || !payload->is_object()) continue;
        if (boolAt(obj, "diff").value_or(false)) {
            for (auto it = payload->begin(); it != payload->end(); ++it) {
                if (it.value().is_null())
                    m_state.erase(it.key());
                else
                    m_state[it.key()] = it.value();
            }
        } else {
            m_state = *payload;
        }
        apply(m_state);
    }
    m_buffer.erase(0, start);
}

void MediaController::apply(const json& s) {
    const auto title = stringAt(s, "title");
    const auto bundle = stringAt(s, "bundleIdentifier");
    if (!title || title->empty() || !bundle) {
        if (track.get()) {
            track = std::optional<Track>();
            isPlaying = false;
            artwork = ImagePtr();
            m_artworkKey.reset();
        }
        return;
    }
    Track next;
    next.title = *title;
    next.artist = stringAt(s, "artist").value_or("");
    next.album = stringAt(s, "album").value_or("");
    next.duration = numberAt(s, "duration").value_or(0);
    next.bundleID = stringAt(s, "parentApplicationBundleIdentifier").value_or(*bundle);

    const auto& current = track.get();
    const bool newSong = !current || !current->isSameSong(next);
    if (!current || !(*current == next)) {
        track = std::optional<Track>(next);
        appIcon.setIfChanged(icon(next.bundleID));
    }
    const bool playing = boolAt(s, "playing").value_or(false);
    if (isPlaying.get() != playing) isPlaying = playing;
    rate = numberAt(s, "playbackRate").value_or(playing ? 1.0 : 0.0);
    elapsedBase = numberAt(s, "elapsedTime").value_or(0);
    const auto stamp = stringAt(s, "timestamp");
    const auto parsed = stamp ? UsageParsing::date(*stamp) : std::nullopt;
    elapsedStamp = parsed.value_or(m_ports.queue.now());

    bool anyIds = false, has4 = false, has24 = false;
    if (const json* cmds = member(s, "supportedCommands"); cmds && cmds->is_array()) {
        for (const auto& el : *cmds) {
            if (!el.is_object()) continue;
            if (boolAt(el, "enabled") == std::optional<bool>(false)) continue;
            const json* id = member(el, "id");
            if (!id || !id->is_number_integer()) continue;
            anyIds = true;
            const auto v = id->get<std::int64_t>();
            has4 = has4 || v == 4;
            has24 = has24 || v == 24;
        }
    }
    canSeek = has24 && next.duration > 0;
    canSkip = !anyIds || has4;

    if (const auto art = stringAt(s, "artworkData")) {
        const std::string key = next.title + "|" + next.artist + "|" + std::to_string(art->size());
        if (m_artworkKey != key) {
            m_artworkKey = key;
            setArtwork(Base64::decode(trimmed(*art), true));
        }
    } else if (newSong) {
        m_artworkKey.reset();
        artwork = ImagePtr();
        tint = Color::white();
    }
    if (newSong && playing && onTrackChange) onTrackChange(next);
}

double MediaController::elapsed(TimePoint at) const {
    const auto& t = track.get();
    if (!t) return 0;
    double p = elapsedBase;
    if (isPlaying.get()) p += std::chrono::duration<double>(at - elapsedStamp).count() * rate;
    if (!(p > 0)) return 0;
    if (t->duration > 0 && p > t->duration) return t->duration;
    return p;
}

void MediaController::previous() {
    command(5, "previous track");
}
void MediaController::playPause() {
    command(2, "playpause");
}
void MediaController::next() {
    command(4, "next track");
}

void MediaController::command(int id, const std::string& script) {
    if (m_fallback) {
        const auto& t = track.get();
        m_fallback->run(script, t ? std::optional<std::string>(t->bundleID) : std::nullopt);
        return;
    }
    if (id == 2) {
        const auto now = m_ports.queue.now();
        elapsedBase = elapsed(now);
        elapsedStamp = now;
        isPlaying = !isPlaying.get();
    }
    runAdapter({"send", std::to_string(id)});
}

void MediaController::seek(double t) {
    // A position that is no number would poison the clock; a seek to it means nothing.
    if (!std::isfinite(t)) return;
    elapsedBase = t;
    elapsedStamp = m_ports.queue.now();
    clockChanged = clockChanged.get() + 1;
    if (m_fallback) {
        const auto& tr = track.get();
        const double whole = std::trunc(std::clamp(t, -1e15, 1e15));
        m_fallback->run("set player position to " + std::to_string(static_cast<long long>(whole)),
                        tr ? std::optional<std::string>(tr->bundleID) : std::nullopt);
        return;
    }
    const double micro = std::min(std::max(t, 0.0) * 1'000'000.0, 9.0e18);
    runAdapter({"seek", std::to_string(static_cast<long long>(micro))});
}

void MediaController::runAdapter(const std::vector<std::string>& args) {
    if (!m_ports.adapter) return;
    m_ports.processes.spawn(m_ports.adapter->program, args);
}

void MediaController::openPlayer() {
    const auto& t = track.get();
    if (t) m_ports.applications.open(t->bundleID);
}

ImagePtr MediaController::icon(const std::string& appID) {
    if (!m_icon || m_icon->first != appID) m_icon.emplace(appID, m_ports.applications.icon(appID));
    return m_icon->second;
}

void MediaController::setArtwork(const std::optional<std::string>& bytes) {
    ImagePtr img = bytes ? m_ports.images.downsample(*bytes, 240) : ImagePtr();
    if (img) {
        artwork = img;
        const auto avg = m_ports.images.averageColor(*img);
        tint = avg ? tintOf(*avg) : Color::white();
    } else {
        artwork = ImagePtr();
        tint = Color::white();
    }
}

Color MediaController::tintOf(Color average) {
    HSB hsb = toHSB(average);
    hsb.saturation = std::min(1.0, hsb.saturation * 1.2);
    hsb.brightness = std::max(0.75, hsb.brightness);
    return fromHSB(hsb, 1);
}

void MediaController::setFromScript(std::optional<Track> newTrack, bool playing, double position,
                                    std::optional<std::string> artworkBytes, std::optional<std::string> key) {
    const auto& current = track.get();
    const bool newSong = (current.has_value() != newTrack.has_value()) ||
                         (current && newTrack && !current->isSameSong(*newTrack));
    track = newTrack;
    isPlaying = playing && newTrack.has_value();
    elapsedBase = std::isfinite(position) ? position : 0;
    elapsedStamp = m_ports.queue.now();
    rate = 1;
    canSeek = newTrack && newTrack->duration > 0;
    canSkip = true;
    if (newTrack && newSong) appIcon.setIfChanged(icon(newTrack->bundleID));
    if (key != m_artworkKey) {
        m_artworkKey = key;
        setArtwork(artworkBytes);
    }
    if (newSong && newTrack && isPlaying.get() && onTrackChange) onTrackChange(*newTrack);
}

} // namespace vanto
