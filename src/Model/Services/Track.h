#pragma once

#include <string>

namespace vanto {

// The item being played. A new song (for the track moment) is a change of title or artist only.
struct Track {
    std::string title;
    std::string artist;   // empty when not given
    std::string album;    // empty when not given
    double duration = 0;  // seconds; 0 when not given
    std::string bundleID; // the player application's identifier

    bool isSameSong(const Track& o) const { return title == o.title && artist == o.artist; }
    friend bool operator==(const Track&, const Track&) = default;
};

} // namespace vanto
