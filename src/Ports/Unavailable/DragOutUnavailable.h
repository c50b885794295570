#pragma once

#include "Ports/DragOut.h"

namespace vanto {

// Where a machine cannot drag items out of the shelf: no drag starts.
class DragOutUnavailable final : public DragOut {
public:
    bool available() const override { return false; }
    void start(const DragPayload&, const ImagePtr&) override {}
};

} // namespace vanto
