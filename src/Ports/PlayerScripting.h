#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Core/Published.h"

namespace vanto {

// Music players asked directly when no now-playing adapter works: "com.spotify.client" and
// "com.apple.Music" name the two players. Queries and commands block: run them off the main thread,
// one at a time. Failure: a player that does not run, or refuses, gives no reading.
class PlayerScripting {
public:
    virtual ~PlayerScripting() = default;

    // One answer of a player, in the order of its script's items; `items` tells how many it gave.
    struct Reading {
        int items = 0;
        std::optional<std::string> state; // "playing", "paused", "stopped"
        std::string title, artist, album;
        double position = 0;
        double duration = 0;                     // seconds
        std::optional<std::string> artworkBytes; // a player that hands over its artwork itself
        std::optional<std::string> artworkURL;   // a player that names an address instead
    };

    virtual bool isRunning(const std::string& playerID) = 0;
    // Runs the player's query script; nothing when the script fails or gives no result.
    virtual std::optional<Reading> query(const std::string& playerID) = 0;
    // Sends a command such as "playpause" or "set player position to 83"; errors are ignored.
    virtual void command(const std::string& playerID, const std::string& command) = 0;
    // Calls fn on the main queue whenever the player announces a change.
    [[nodiscard]] virtual Subscription observe(const std::string& playerID, std::function<void()> fn) = 0;
    // Fetches artwork from an address; nothing on any failure. Blocks.
    virtual std::optional<std::string> download(const std::string& url) = 0;
};

} // namespace vanto
