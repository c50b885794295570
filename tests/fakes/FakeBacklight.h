#pragma once

#include <optional>
#include <vector>

#include "Ports/Backlight.h"

namespace vanto::test {

// A built-in display whose brightness the test sets; writes are recorded and, unless the test
// says otherwise, take effect.
class FakeBacklight final : public Backlight {
public:
    ~FakeBacklight() override;
    bool readable = true;
    bool settable = true;
    std::optional<DisplayId> display = 1;
    std::optional<float> level = 0.5f; // nothing: the read fails
    bool applyWrites = true;
    std::vector<float> writes;

    bool canRead() const override { return readable; }
    bool canSet() const override { return settable; }
    std::optional<DisplayId> builtInDisplay() override { return display; }
    std::optional<float> brightness(DisplayId) override { return readable ? level : std::nullopt; }
    bool setBrightness(DisplayId, float v) override {
        if (!settable) return false;
        writes.push_back(v);
        if (applyWrites) level = v;
        return true;
    }
};

} // namespace vanto::test
