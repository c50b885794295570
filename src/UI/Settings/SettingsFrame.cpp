/*
 * Reads, writes and places a window frame: load gives back what save stored once each number has
 * been checked, and fit moves a frame onto one of the given screens without changing its size.
 */
#include "UI/Settings/SettingsFrame.h"

#include <algorithm>

#include "Ports/DefaultsStore.h"

namespace vanto::SettingsFrame {

namespace {
constexpr int kLimit = 1 << 20; // no desktop is this large; anything beyond is not a frame

std::optional<int> number(const nlohmann::json& j, const char* field) {
    auto it = j.find(field);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    const auto v = it->get<std::int64_t>();
    // Checked while still 64 bits wide, since the cast to int could change a larger value.
    if (v < -kLimit || v > kLimit) return std::nullopt;
    return int(v);
}

qint64 overlap(const QRect& a, const QRect& b) {
    const QRect i = a.intersected(b);
    return i.isEmpty() ? 0 : qint64(i.width()) * i.height();
}
} // namespace

std::optional<QRect> load(const DefaultsStore& store) {
    const auto v = store.value(kKey);
    if (!v || !v->is_object()) return std::nullopt;
    const auto x = number(*v, "x"), y = number(*v, "y"), w = number(*v, "width"), h = number(*v, "height");
    if (!x || !y || !w || !h || *w <= 0 || *h <= 0) return std::nullopt;
    return QRect(*x, *y, *w, *h);
}

void save(DefaultsStore& store, const QRect& frame) {
    store.set(kKey,
              nlohmann::json{
                  {"x", frame.x()}, {"y", frame.y()}, {"width", frame.width()}, {"height", frame.height()}});
}

QRect fit(const QRect& frame, const QList<QRect>& screens) {
    if (screens.isEmpty()) return frame;
    QRect best = screens.front();
    qint64 most = 0;
    for (const QRect& s : screens) {
        if (const qint64 o = overlap(frame, s); o > most) {
            most = o;
            best = s;
        }
    }
    QRect out = frame;
    // QRect's right is the last pixel inside, hence the + 1: on a screen from 0 to 1919, a frame
    // 800 wide at 1500 moves to 1920 - 800 = 1120. When the frame is wider than the screen, the
    // max keeps the clamp's bounds in order and the frame starts at the left edge.
    out.moveLeft(
        std::clamp(frame.left(), best.left(), std::max(best.left(), best.right() + 1 - frame.width())));
    out.moveTop(
        std::clamp(frame.top(), best.top(), std::max(best.top(), best.bottom() + 1 - frame.height())));
    return out;
}

} // namespace vanto::SettingsFrame
