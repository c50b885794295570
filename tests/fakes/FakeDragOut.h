#pragma once

#include <functional>
#include <vector>

#include "Ports/DragOut.h"

namespace vanto::test {

// Records the drags; `during` runs inside start(), as the event loop of a real drag would.
class FakeDragOut final : public DragOut {
public:
    std::vector<DragPayload> drags;
    std::function<void()> during;
    bool available() const override { return true; }
    void start(const DragPayload& payload, const ImagePtr&) override {
        drags.push_back(payload);
        if (during) during();
    }
};

} // namespace vanto::test
