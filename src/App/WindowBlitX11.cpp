#include "App/WindowBlitX11.h"

#include <cstdlib>
#include <memory>

#include "Linux/X11.h"

namespace vanto {

namespace {
// A pixel of this depth is 32 bits in the server's least-significant-byte-first order, as QImage
// keeps it on this machine.
bool fourBytesAPixel(xcb_connection_t* c, std::uint8_t depth) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == depth) return it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32;
    return false;
}
} // namespace

WindowBlitX11::~WindowBlitX11() {
    if (auto* c = X11::connection())
        for (const auto& [depth, gc] : m_contexts)
            xcb_free_gc(c, gc);
}

xcb_gcontext_t WindowBlitX11::context(xcb_connection_t* c, xcb_window_t window, std::uint8_t depth) {
    if (auto it = m_contexts.find(depth); it != m_contexts.end()) return it->second;
    const xcb_gcontext_t gc = xcb_generate_id(c);
    const std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
        xcb_request_check(c, xcb_create_gc_checked(c, gc, window, 0, nullptr)), &std::free);
    if (error) return XCB_NONE;
    m_contexts.emplace(depth, gc);
    return gc;
}

WindowBlitX11::Target& WindowBlitX11::target(xcb_connection_t* c, xcb_window_t window) {
    if (auto it = m_targets.find(window); it != m_targets.end()) return it->second;
    // Window ids of gone windows would pile up over a long session; the few live ones are asked again.
    if (m_targets.size() > 16) m_targets.clear();
    Target& t = m_targets[window];
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
    if (!geometry) return t;
    t.depth = geometry->depth;
    t.usable = (t.depth == 24 || t.depth == 32) && fourBytesAPixel(c, t.depth) &&
               context(c, window, t.depth) != XCB_NONE;
    return t;
}

bool WindowBlitX11::put(quintptr window, QPoint at, const QImage& image) {
    xcb_connection_t* c = X11::connection();
    if (!c || xcb_connection_has_error(c) || image.isNull()) return false;
    const auto id = static_cast<xcb_window_t>(window);
    Target& t = target(c, id);
    if (!t.usable) return false;
    // Without alpha the window ignores the fourth byte; with it, premultiplied is what it expects.
    const QImage pixels =
        image.convertToFormat(t.depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const auto bytes = static_cast<std::uint32_t>(pixels.sizeInBytes());
    if (bytes + 24 > xcb_get_maximum_request_length(c) * 4u) return false;
    const xcb_gcontext_t gc = m_contexts.at(t.depth);
    const auto w = static_cast<std::uint16_t>(pixels.width()),
               h = static_cast<std::uint16_t>(pixels.height());
    const auto x = static_cast<std::int16_t>(at.x()), y = static_cast<std::int16_t>(at.y());
    if (!t.checked) {
        // Once a window: a picture the server refuses here would be refused every frame.
        const std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
            xcb_request_check(c, xcb_put_image_checked(c, XCB_IMAGE_FORMAT_Z_PIXMAP, id, gc, w, h, x, y, 0,
                                                       t.depth, bytes, pixels.constBits())),
            &std::free);
        t.checked = !error;
        t.usable = !error;
        return t.usable;
    }
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, id, gc, w, h, x, y, 0, t.depth, bytes, pixels.constBits());
    xcb_flush(c);
    return true;
}

} // namespace vanto
