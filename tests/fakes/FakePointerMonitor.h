#pragma once

#include "Ports/PointerMonitor.h"

namespace vanto::test {

// A pointer the test moves and presses; events go to the handler at once.
class FakePointerMonitor final : public PointerMonitor {
public:
    bool available() const override { return isAvailable; }
    bool start(Handler h) override {
        ++starts;
        if (!isAvailable) return false;
        handler = std::move(h);
        return true;
    }
    Point location() const override { return at; }
    bool anyButtonPressed() const override { return buttonDown; }
    std::uint64_t dragChangeCount() const override { return changeCount; }

    void send(PointerEvent e, bool global = true) {
        if (handler) handler(e, global);
    }
    void moveTo(Point p, bool global = true) {
        at = p;
        send(buttonDown ? PointerEvent::leftDragged : PointerEvent::moved, global);
    }
    void pressLeft(bool global = true) {
        buttonDown = true;
        send(PointerEvent::leftDown, global);
    }
    void releaseLeft(bool global = true) {
        buttonDown = false;
        send(PointerEvent::leftUp, global);
    }
    void pressRight(bool global = true) { send(PointerEvent::rightDown, global); }
    // Something started a drag of content (a file from a file manager, a shelf item).
    void beginContentDrag() { ++changeCount; }

    Handler handler;
    Point at{-1000, -1000};
    bool buttonDown = false;
    std::uint64_t changeCount = 0;
    bool isAvailable = true;
    int starts = 0;
};

} // namespace vanto::test
