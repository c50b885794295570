/*
 * Reads one of two players on a serial queue and hands the result to the owner on the main queue.
 * Commands from run() use the same queue, so they never overlap a reading and keep their order.
 * Posted results check m_alive first, since the destructor may have run meanwhile.
 */
#include "Model/Services/ScriptedPlayers.h"

#include "Model/Services/MediaController.h"

namespace vanto {

ScriptedPlayers::ScriptedPlayers(MediaController& owner, PlayerScripting& players, MainQueue& queue)
    : m_owner(owner), m_players(players), m_main(queue), m_queue(queue) {}

ScriptedPlayers::~ScriptedPlayers() {
    *m_alive = false;
}

void ScriptedPlayers::start() {
    m_observers += m_players.observe(kMusic, [this] { refresh(); });
    m_observers += m_players.observe(kSpotify, [this] { refresh(); });
    refresh();
}

void ScriptedPlayers::refresh() {
    std::weak_ptr<bool> weak = m_alive;
    // Finding out which player runs asks the desktop (a bus call), so it is done off the main
    // thread, as the reading is.
    m_queue.async([this, weak, &players = m_players, &main = m_main] {
        std::string player;
        // Spotify is asked first, so it wins when both players run.
        if (players.isRunning(kSpotify))
            player = kSpotify;
        else if (players.isRunning(kMusic))
            player = kMusic;
        // With no player running the owner still gets an empty result, which replaces the last
        // track.
        if (player.empty()) {
            main.post([this, weak] {
                auto a = weak.lock();
                if (a && *a) m_owner.setFromScript(std::nullopt, false, 0, std::nullopt, std::nullopt);
            });
            return;
        }
        const auto reading = players.query(player);
        // A failed query, or one without a state, counts as stopped and so yields no track.
        const std::string state = reading && reading->state ? *reading->state : "stopped";
        std::optional<Track> track;
        double position = 0;
        std::optional<std::string> bytes;
        if (state != "stopped" && reading && reading->items >= 7) {
            track = Track{reading->title, reading->artist, reading->album, reading->duration, player};
            position = reading->position;
            // Music hands over the artwork bytes itself; for Spotify they are downloaded here,
            // still off the main thread.
            if (player == kMusic)
                bytes = reading->artworkBytes;
            else if (reading->artworkURL && !reading->artworkURL->empty())
                bytes = players.download(*reading->artworkURL);
        }
        std::optional<std::string> key;
        if (track) key = track->title + "|" + track->artist;
        main.post([this, weak, state, track, position, bytes, key] {
            auto a = weak.lock();
            if (!a || !*a) return;
            const bool hasTitle = track && !track->title.empty();
            m_owner.setFromScript(hasTitle ? track : std::nullopt, state == "playing", position, bytes, key);
        });
    });
}

void ScriptedPlayers::run(const std::string& command, const std::optional<std::string>& playerID) {
    std::string target;
    // An unknown or missing id falls back to Spotify if it runs, else to Music.
    if (playerID && (*playerID == kSpotify || *playerID == kMusic))
        target = *playerID;
    else
        target = m_players.isRunning(kSpotify) ? kSpotify : kMusic;
    // The command is dropped when the target is not running.
    if (!m_players.isRunning(target)) return;
    m_queue.async([&players = m_players, target, command] { players.command(target, command); });
}

} // namespace vanto
