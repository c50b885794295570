#pragma once

#include "Ports/PowerAssertions.h"

namespace vanto {

// A machine that holds nothing: every hold is refused and says so.
class UnavailablePowerAssertions final : public PowerAssertions {
public:
    bool available() const override { return false; }
    bool canHold(Type) const override { return false; }
    std::uint32_t create(Type, const std::string&) override { return 0; }
    void release(std::uint32_t) override {}
};

} // namespace vanto
