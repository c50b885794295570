/*
 * Declares a source that watches two players through PlayerScripting and pushes what it reads into
 * a MediaController; start() sets up the observers, and readings and commands share one
 * SerialQueue.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Core/Published.h"
#include "Model/Services/SerialQueue.h"
#include "Ports/PlayerScripting.h"

namespace vanto {

class MediaController;

// The fallback source: asks Spotify (or Music) directly whenever the player announces a change.
class ScriptedPlayers {
public:
    static constexpr const char* kMusic = "com.apple.Music";
    static constexpr const char* kSpotify = "com.spotify.client";

    ScriptedPlayers(MediaController& owner, PlayerScripting& players, MainQueue& queue);
    ~ScriptedPlayers();

    void start();
    void refresh();
    void run(const std::string& command, const std::optional<std::string>& playerID);

private:
    MediaController& m_owner;
    PlayerScripting& m_players;
    MainQueue& m_main;
    SerialQueue m_queue;
    SubscriptionBag m_observers;
    // The destructor sets it to false; posted results hold it weakly and do nothing once it is
    // false or gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace vanto
