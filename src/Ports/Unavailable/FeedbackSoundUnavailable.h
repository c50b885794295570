#pragma once

#include "Ports/FeedbackSound.h"

namespace vanto {

// No desktop-wide volume feedback sound or setting to read here: the setting reads as off.
class FeedbackSoundUnavailable final : public FeedbackSound {
public:
    bool available() const override { return false; }
    bool enabled() override { return false; }
    void play() override {}
};

} // namespace vanto
