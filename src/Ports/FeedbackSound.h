#pragma once

namespace vanto {

// The short sound the system plays when a volume key changes the level, if the user has it on.
class FeedbackSound {
public:
    virtual ~FeedbackSound() = default;
    // False where there is no such sound or setting: play() then plays nothing.
    virtual bool available() const = 0;
    // The user's setting for the sound.
    virtual bool enabled() = 0;
    // Starts the sound and returns at once.
    virtual void play() = 0;
};

} // namespace vanto
