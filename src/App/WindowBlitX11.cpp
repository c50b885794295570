/*
 * Puts pictures straight into X11 windows, in two ways. The direct way sends one picture at once
 * over Qt's connection and remembers what it learned about the window, so later frames need no
 * round trip. The queued way opens a connection of its own, where each picture follows a request
 * that holds that connection until the picture is due. Dropping the queue uses both connections:
 * Qt's releases what waits, and the queue's own restores its contexts afterwards.
 */
#include "App/WindowBlitX11.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <sys/uio.h>
#include <vector>
#include <xcb/xcbext.h>

#include "Linux/X11.h"

namespace vanto {

namespace {
// A pixel of this depth is 32 bits in the server's least-significant-byte-first order, as QImage
// keeps it on this machine.
bool fourBytesAPixel(xcb_connection_t* c, std::uint8_t depth) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    // Pixels are sent as they lie in memory, without swapping, so another byte order is refused.
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == depth) return it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32;
    return false;
}
} // namespace

WindowBlitX11::~WindowBlitX11() {
    // The connection may already be gone at shutdown, and the server then frees the contexts
    // itself.
    if (auto* c = X11::connection())
        for (const auto& [depth, gc] : m_contexts)
            xcb_free_gc(c, gc);
}

// A graphics context fits any window of the same root and depth, so one a depth is enough. The
// checked request waits for the server's verdict, and a refused context is not stored.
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
    // The entry exists before the server is asked, so a window that fails is remembered too and
    // not asked about at every frame.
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
    // The limit counts units of four bytes, and 24 bytes are the request's own header. With a
    // limit of 65535 units, 262140 bytes, a 256 by 255 picture needs 261120 + 24 and fits, while
    // 256 by 256 needs 262144 + 24 and does not.
    if (bytes + 24 > xcb_get_maximum_request_length(c) * 4u) return false;
    // at() finds an entry here, because a target becomes usable only after context() has stored
    // one for its depth.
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
        // A refusal marks the window unusable, and later calls return early for as long as its
        // entry is kept.
        t.checked = !error;
        t.usable = !error;
        return t.usable;
    }
    // No answer is awaited from here on, so true means sent, not drawn.
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, id, gc, w, h, x, y, 0, t.depth, bytes, pixels.constBits());
    xcb_flush(c);
    return true;
}

// Queued pictures ---------------------------------------------------------------------------------

namespace {

// Not const, because xcb writes its own index for the extension into it.
xcb_extension_t syncExtension = {"SYNC", 0};
// These requests are built by hand, so the numbers are the protocol's own.
enum : std::uint8_t { kInitialize = 0, kListSystemCounters = 1, kCreateCounter = 2, kSetCounter = 3,
                      kQueryCounter = 5, kAwait = 7 };
enum : std::uint32_t { kAbsolute = 0, kPositiveComparison = 2 };

using Reply = std::unique_ptr<std::uint8_t, decltype(&std::free)>;

// One request of the synchronisation extension; `words` leaves room for the header xcb fills in.
unsigned sendSync(xcb_connection_t* c, std::uint8_t minor, std::vector<std::uint32_t> words, bool reply) {
    // The zero word is the place of the four-byte request header.
    words.insert(words.begin(), 0u);
    iovec parts[3];
    // xcb uses the two entries before the one it is given, so the data goes into the third.
    parts[2].iov_base = words.data();
    parts[2].iov_len = words.size() * 4;
    xcb_protocol_request_t request{1, &syncExtension, minor, std::uint8_t(reply ? 0 : 1)};
    // With the checked flag an error comes back where the reply is awaited, not in the event
    // queue.
    return xcb_send_request(c, reply ? XCB_REQUEST_CHECKED : 0, parts + 2, &request);
}

// Gives null when the server answers with an error or the connection breaks.
Reply syncReply(xcb_connection_t* c, std::uint8_t minor, std::vector<std::uint32_t> words) {
    xcb_generic_error_t* error = nullptr;
    void* reply = xcb_wait_for_reply(c, sendSync(c, minor, std::move(words), true), &error);
    std::free(error);
    return Reply(static_cast<std::uint8_t*>(reply), &std::free);
}

// Counter values travel as two words, high first: 5000000000 is sent as 1 and 705032704.
std::uint32_t hi(std::int64_t v) {
    return std::uint32_t(std::uint64_t(v) >> 32);
}
std::uint32_t lo(std::int64_t v) {
    return std::uint32_t(std::uint64_t(v));
}
std::int64_t value64(const std::uint8_t* at) {
    std::int32_t h;
    std::uint32_t l;
    std::memcpy(&h, at, 4);
    // The low word stays unsigned, so its top bit does not spill into the high half when the two
    // are joined.
    std::memcpy(&l, at + 4, 4);
    return (std::int64_t(h) << 32) | l;
}

double steadyMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Each picture waits in the server for its time on the server's millisecond clock, or for this
// queue's epoch counter to pass its epoch, whichever comes first. Dropping clips the queue's
// contexts to nothing from Qt's connection before it advances the epoch there, so that what was
// waiting runs at once and draws nothing; this connection then unclips them behind it.
class QueueX11 final : public WindowBlit::Queue {
public:
    // drop() still needs the connection, so it comes first. A connection that failed to open must
    // be disconnected too.
    ~QueueX11() override {
        if (!m_c) return;
        drop();
        xcb_disconnect(m_c);
    }

    // A wait halts every later request on the connection that sent it. On Qt's it would hold up
    // the whole interface, hence a second one. On false, the destructor cleans up whatever was
    // opened.
    bool open() {
        xcb_connection_t* qt = X11::connection();
        if (!qt) return false;
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c)) return false;
        const auto* ext = xcb_get_extension_data(m_c, &syncExtension);
        // Qt's connection needs the extension as well, because drop() sets the counter from there.
        const auto* extQt = xcb_get_extension_data(qt, &syncExtension);
        if (!ext || !ext->present || !extQt || !extQt->present) return false;
        // Asks for version 3.1, the major number in the low byte and the minor in the next.
        if (!syncReply(m_c, kInitialize, {3u | (1u << 8)})) return false;
        const Reply counters = syncReply(m_c, kListSystemCounters, {});
        if (!counters) return false;
        // The count is at byte 8, the length beyond the 32-byte head at byte 4, in units of four
        // bytes.
        std::uint32_t n, extra;
        std::memcpy(&n, counters.get() + 8, 4);
        std::memcpy(&extra, counters.get() + 4, 4);
        const std::uint8_t* at = counters.get() + 32;
        const std::uint8_t* end = at + std::size_t(extra) * 4;
        // An entry has 14 fixed bytes, then its name, padded to a multiple of four. SERVERTIME has
        // 10 letters, so its entry takes 24 bytes. The end checks keep a short reply from being
        // read past its end.
        for (std::uint32_t i = 0; i < n && at + 14 <= end; ++i) {
            std::uint32_t id;
            std::uint16_t length;
            std::memcpy(&id, at, 4);
            std::memcpy(&length, at + 12, 2);
            if (at + 14 + length > end) break;
            if (std::string_view(reinterpret_cast<const char*>(at + 14), length) == "SERVERTIME") m_time = id;
            at += (14 + length + 3) & ~3u;
        }
        if (m_time == XCB_NONE) return false;
        const double before = steadyMs();
        const Reply time = syncReply(m_c, kQueryCounter, {m_time});
        if (!time) return false;
        // The server is taken to have read its clock midway through the round trip. Sent at 1000
        // and back at 1004 with a server time of 51002, the offset is 50000.
        m_offset = double(value64(time.get() + 8)) - (before + steadyMs()) / 2;
        m_epochCounter = xcb_generate_id(m_c);
        // The counter starts at 0, equal to m_epoch.
        sendSync(m_c, kCreateCounter, {m_epochCounter, 0, 0}, false);
        return !xcb_connection_has_error(m_c);
    }

    bool put(quintptr window, QPoint at, const std::vector<WindowBlit::Timed>& frames) override {
        if (xcb_connection_has_error(m_c)) return false;
        const auto id = static_cast<xcb_window_t>(window);
        const Target* t = target(id);
        if (!t) return false;
        // Four bytes a pixel at either depth; all are checked first, so a refusal puts none of them.
        const std::uint64_t longest = std::uint64_t(xcb_get_maximum_request_length(m_c)) * 4;
        for (const auto& frame : frames)
            if (std::uint64_t(frame.image.width()) * frame.image.height() * 4 + 24 > longest) return false;
        // One reading serves the whole batch, so the delays count from the same moment.
        const double now = steadyMs();
        const std::int64_t next = m_epoch + 1;
        // The server runs these in order, so frames should come by rising delay: one due earlier
        // than its predecessor still waits for it.
        for (const auto& frame : frames) {
            const QImage pixels = frame.image.convertToFormat(t->depth == 32 ? QImage::Format_ARGB32_Premultiplied
                                                                              : QImage::Format_RGB32);
            const auto bytes = static_cast<std::uint32_t>(pixels.sizeInBytes());
            const double due = now + frame.delay * 1000;
            // Rounded up so that no picture comes early: now 1000, a delay of 0.05 s and an offset
            // of 50000.25 give 51050.25, sent as 51051.
            const auto serverDue = std::int64_t(std::ceil(due + m_offset));
            constexpr std::int64_t never = std::numeric_limits<std::int64_t>::max(); // no events
            // Seven words describe a condition, and either of the two ends the wait. The epoch one
            // stays false until drop() raises the counter to `next`.
            sendSync(m_c, kAwait,
                     {m_time, kAbsolute, hi(serverDue), lo(serverDue), kPositiveComparison, hi(never), lo(never),
                      m_epochCounter, kAbsolute, hi(next), lo(next), kPositiveComparison, hi(never), lo(never)},
                     false);
            xcb_put_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, id, t->gc, std::uint16_t(pixels.width()),
                          std::uint16_t(pixels.height()), std::int16_t(at.x()), std::int16_t(at.y()), 0, t->depth,
                          bytes, pixels.constBits());
            // Tells drop() how long something may still be waiting.
            m_lastDue = std::max(m_lastDue, due);
        }
        xcb_flush(m_c);
        // Nothing reads this connection but these lines: errors of pictures put on a window gone
        // meanwhile would pile up.
        while (xcb_generic_event_t* e = xcb_poll_for_queued_event(m_c))
            std::free(e);
        return !xcb_connection_has_error(m_c);
    }

    void drop() override {
        xcb_connection_t* qt = X11::connection();
        // Past the last due time with a margin for a busy server, nothing waits any more.
        if (!qt || xcb_connection_has_error(m_c) || m_lastDue == 0 || steadyMs() > m_lastDue + 100) {
            // Zero means nothing is queued.
            m_lastDue = 0;
            return;
        }
        // An empty rectangle list clips everything away. Context ids are valid across the server,
        // so Qt's connection can change the queue's. This must precede the counter change, or
        // released pictures would be drawn.
        for (const auto& [window, t] : m_targets)
            xcb_set_clip_rectangles(qt, XCB_CLIP_ORDERING_UNSORTED, t.gc, 0, 0, 0, nullptr);
        // From epoch 0, waiting pictures want 1, so setting the counter to 1 frees them, and the
        // next batch waits for 2.
        ++m_epoch;
        sendSync(qt, kSetCounter, {m_epochCounter, hi(m_epoch), lo(m_epoch)}, false);
        xcb_flush(qt);
        const std::uint32_t none = XCB_NONE;
        // Sent on the queue's own connection, this lies behind the released pictures and cannot
        // unclip before they have run.
        for (const auto& [window, t] : m_targets)
            xcb_change_gc(m_c, t.gc, XCB_GC_CLIP_MASK, &none);
        xcb_flush(m_c);
        m_lastDue = 0;
    }

private:
    struct Target {
        std::uint8_t depth = 0;
        xcb_gcontext_t gc = XCB_NONE;
    };
    const Target* target(xcb_window_t window) {
        // An entry without a context marks a window that was refused before.
        if (auto it = m_targets.find(window); it != m_targets.end()) return it->second.gc ? &it->second : nullptr;
        // Entries are not cleared to make room, because drop() needs the contexts of all windows
        // with waiting pictures. Further windows are refused instead.
        if (m_targets.size() > 16) return nullptr;
        Target& t = m_targets[window];
        const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, window), nullptr), &std::free);
        if (!geometry || (geometry->depth != 24 && geometry->depth != 32) || !fourBytesAPixel(m_c, geometry->depth))
            return nullptr;
        const xcb_gcontext_t gc = xcb_generate_id(m_c);
        const std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
            xcb_request_check(m_c, xcb_create_gc_checked(m_c, gc, window, 0, nullptr)), &std::free);
        if (error) return nullptr;
        t.depth = geometry->depth;
        t.gc = gc;
        return &t;
    }

    xcb_connection_t* m_c = nullptr;
    std::uint32_t m_time = XCB_NONE; // the server's millisecond counter
    std::uint32_t m_epochCounter = XCB_NONE;
    // The value last given to the counter; queued pictures wait for one more.
    std::int64_t m_epoch = 0;
    double m_offset = 0;  // server milliseconds minus steady milliseconds
    double m_lastDue = 0; // steady milliseconds
    std::map<xcb_window_t, Target> m_targets;
};

} // namespace

std::unique_ptr<WindowBlit::Queue> WindowBlitX11::queue() {
    auto q = std::make_unique<QueueX11>();
    // The half-opened queue is destroyed here, which closes its connection.
    if (!q->open()) return nullptr;
    return q;
}

} // namespace vanto
