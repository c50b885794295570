#pragma once

#include "Ports/SharingService.h"

namespace vanto {

// Where a machine has no way to send or share items: nothing can be performed.
class SharingUnavailable final : public SharingService {
public:
    bool available() const override { return false; }
    bool canPerform(const std::vector<PasteboardObject>&) const override { return false; }
    void perform(const std::vector<PasteboardObject>&) override {}
};

} // namespace vanto
