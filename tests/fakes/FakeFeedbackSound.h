/*
 * Counts plays and reports the enabled state the test sets; play counts even while on is false.
 */
#pragma once

#include "Ports/FeedbackSound.h"

namespace vanto::test {

class FakeFeedbackSound final : public FeedbackSound {
public:
    bool on = false;
    int plays = 0;
    bool available() const override { return true; }
    bool enabled() override { return on; }
    void play() override { ++plays; }
};

} // namespace vanto::test
