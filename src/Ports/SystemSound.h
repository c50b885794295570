#pragma once

#include <string>

namespace vanto {

// Short sounds of the desktop's sound theme, played without waiting for them to end.
// Failure: a sound that the theme or the machine cannot play is silently not played.
class SystemSound {
public:
    virtual ~SystemSound() = default;

    // Whether the named sound can be played here.
    virtual bool canPlay(const std::string& name) const = 0;
    virtual void play(const std::string& name) = 0;
};

} // namespace vanto
