#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "Core/Color.h"
#include "Core/Published.h"
#include "Model/Services/Track.h"
#include "Ports/Applications.h"
#include "Ports/ImageCodec.h"
#include "Ports/MainQueue.h"
#include "Ports/PlayerScripting.h"
#include "Ports/ProcessLauncher.h"
#include "Ports/SleepEvents.h"

namespace vanto {

class ScriptedPlayers;

// What plays now, in which player, and the transport commands. The now-playing adapter is the
// source; when it is missing or keeps failing, the players are asked directly for the rest of the run.
class MediaController {
public:
    // The adapter program; absent when it is not installed beside the application.
    struct AdapterPaths {
        std::string program;
    };
    struct Ports {
        MainQueue& queue;
        ProcessLauncher& processes;
        Applications& applications;
        ImageCodec& images;
        PlayerScripting& players;
        SleepEvents* sleep = nullptr;
        std::optional<AdapterPaths> adapter;
    };

    explicit MediaController(Ports ports);
    ~MediaController();
    MediaController(const MediaController&) = delete;
    MediaController& operator=(const MediaController&) = delete;

    Published<std::optional<Track>> track;
    Published<bool> isPlaying{false};
    Published<ImagePtr> artwork;
    Published<Color> tint{Color::white()};
    Published<ImagePtr> appIcon;
    Published<bool> canSeek{false};
    Published<bool> canSkip{true};
    Published<std::string> backend{"Starting"};
    // Bumped when the position clock jumps (a seek), so views showing the position redraw.
    Published<std::uint64_t> clockChanged{0};

    std::function<void(const Track&)> onTrackChange;

    // The position clock; the snapshot renderer sets these directly.
    double elapsedBase = 0;
    TimePoint elapsedStamp;
    double rate = 0;

    void start();
    void stop();

    double elapsed(TimePoint at) const;
    void previous();
    void playPause();
    void next();
    void seek(double seconds);
    void openPlayer();
    ImagePtr icon(const std::string& appID);

    void setArtwork(const std::optional<std::string>& bytes);
    // One reading of the players asked directly.
    void setFromScript(std::optional<Track> newTrack, bool playing, double elapsed,
                       std::optional<std::string> artworkBytes, std::optional<std::string> key);

    // The tint of an average colour: the same hue, a little more saturated, never dark.
    static Color tintOf(Color average);

    // Visible for tests: the stream's state and its restarts.
    const nlohmann::json& state() const { return m_state; }
    int restarts() const { return m_restarts; }
    bool usingFallback() const { return m_fallback != nullptr; }
    bool streaming() const { return m_proc != nullptr; }

    static constexpr std::size_t kBufferLimit = 30'000'000;

private:
    void command(int id, const std::string& script);
    void useFallback(const std::string& reason);
    void startStream();
    void stopStream();
    void consume(const std::string& bytes);
    void streamEnded(int status);
    void apply(const nlohmann::json& state);
    void runAdapter(const std::vector<std::string>& args);
    std::weak_ptr<bool> alive() const { return m_alive; }

    Ports m_ports;
    nlohmann::json m_state = nlohmann::json::object();
    std::unique_ptr<ProcessLauncher::Running> m_proc;
    std::string m_buffer;
    int m_restarts = 0;
    std::optional<std::string> m_artworkKey;
    // Players report every few moments; their application's icon is looked up once per application.
    std::optional<std::pair<std::string, ImagePtr>> m_icon;
    bool m_stopping = false;
    std::unique_ptr<ScriptedPlayers> m_fallback;
    SubscriptionBag m_sleepObservers;
    // Lets work handed back from other threads find out that the controller is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::uint64_t m_streamGeneration = 0;
};

} // namespace vanto
