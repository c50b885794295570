#pragma once

#include <cstdint>
#include <map>
#include <xcb/xcb.h>

#include "UI/Controls/WindowBlit.h"

namespace vanto {

// Puts the picture with one PutImage request on Qt's own connection: no shared memory to wait for
// and no reply, so a frame costs the request alone.
class WindowBlitX11 final : public WindowBlit {
public:
    ~WindowBlitX11() override;
    bool put(quintptr window, QPoint at, const QImage& image) override;
    // A queue on a connection of its own, whose pictures wait in the server until their time: a
    // connection that waits there holds back every request after it, Qt's would stall.
    std::unique_ptr<Queue> queue() override;

private:
    struct Target {
        std::uint8_t depth = 0;
        bool usable = false;
        bool checked = false; // the first picture put was answered without an error
    };
    Target& target(xcb_connection_t* c, xcb_window_t window);
    xcb_gcontext_t context(xcb_connection_t* c, xcb_window_t window, std::uint8_t depth);
    std::map<xcb_window_t, Target> m_targets;
    std::map<std::uint8_t, xcb_gcontext_t> m_contexts;
};

} // namespace vanto
