#pragma once

#include <QImage>
#include <QPoint>

namespace vanto {

// Puts a small picture straight onto a window, past the toolkit's backing store: for a picture that
// changes many times a second, where a trip through the toolkit's repaint costs far more than the
// picture itself. The composition root installs the desktop's one; off a desktop there is none.
class WindowBlit {
public:
    virtual ~WindowBlit() = default;
    // Puts `image` (premultiplied ARGB, in device pixels) at device position `at` of the native
    // window `window`. False when it cannot; the caller then paints through the toolkit.
    virtual bool put(quintptr window, QPoint at, const QImage& image) = 0;
};

} // namespace vanto
