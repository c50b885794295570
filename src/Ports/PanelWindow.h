#pragma once

#include <functional>

#include "Core/Geometry.h"

namespace vanto {

// A borderless, transparent window floating above everything at the top edge of a display, shown
// without taking the keyboard from the user's application. Failure: without a window system the
// window never appears; its calls change nothing on screen and isKey() stays false.
class PanelWindow {
public:
    virtual ~PanelWindow() = default;

    virtual bool available() const = 0;

    // In the y-up screen space; the window is redrawn at once.
    virtual void setFrame(const Rect& frame) = 0;
    virtual Rect frame() const = 0;

    // Clicks fall through to whatever lies beneath while ignored.
    virtual void setIgnoresMouseEvents(bool ignores) = 0;
    virtual bool ignoresMouseEvents() const = 0;

    // Whether the window may take the keyboard; it takes it only when asked or a control needs it.
    virtual void setAllowsKey(bool allows) = 0;
    virtual bool allowsKey() const = 0;
    virtual bool isKey() const = 0;
    virtual void makeKey() = 0;
    // Hands the keyboard back to the window that had it before.
    virtual void resignKey() = 0;

    // Shown above everything without activating the application.
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;
    virtual void close() = 0;

    // Workspace behaviour flags; bit 0x100 keeps the window on full-screen workspaces too.
    virtual void setCollectionBehavior(unsigned flags) = 0;
    virtual unsigned collectionBehavior() const = 0;

    // The paste shortcut while no text field has the keyboard; true when it was handled.
    std::function<bool()> onPaste;
};

} // namespace vanto
