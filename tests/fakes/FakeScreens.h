#pragma once

#include "Ports/Screens.h"

namespace vanto::test {

// Displays the test sets, and hand-fired change, wake and workspace events.
class FakeScreens final : public Screens {
public:
    bool available() const override { return isAvailable; }
    bool canSeeWake() const override { return seesWake; }
    std::vector<ScreenDesc> screens() const override { return list; }
    std::optional<std::size_t> mainIndex() const override { return main; }

    void change() {
        if (onChange) onChange();
    }
    void wake() {
        if (onWake) onWake();
    }
    void switchSpace() {
        if (onSpaceChange) onSpaceChange();
    }

    // A display without a notch of the given size, placed at x, with a menu bar gap.
    static ScreenDesc plain(std::uint32_t id, double x, double width, double height, double gap = 24) {
        return {id, ScreenInfo{Rect{x, 0, width, height}, Rect{x, 0, width, height - gap}, 0}, "plain"};
    }
    // A 1512 by 982 laptop display with its 185-point notch, placed at x.
    static ScreenDesc notched(std::uint32_t id, double x = 0) {
        ScreenInfo s{Rect{x, 0, 1512, 982}, Rect{x, 0, 1512, 950}, 32, Rect{x, 950, 663.5, 32},
                     Rect{x + 848.5, 950, 663.5, 32}};
        return {id, s, "notched"};
    }

    std::vector<ScreenDesc> list;
    std::optional<std::size_t> main;
    bool isAvailable = true;
    bool seesWake = true;
};

} // namespace vanto::test
