#pragma once

#include <QImage>
#include <QPoint>
#include <memory>
#include <vector>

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

    // A picture to be put some seconds from now.
    struct Timed {
        double delay; // seconds from the call
        QImage image;
    };
    // Pictures the desktop holds and puts each at its own time, so that the caller need not wake for
    // every one of them. One queue serves one caller: what one drops is its own.
    class Queue {
    public:
        virtual ~Queue() = default;
        // Adds pictures, in the order of their times and after those added before, all at `at` of
        // `window`. False when it cannot; nothing of them is then put.
        virtual bool put(quintptr window, QPoint at, const std::vector<Timed>& frames) = 0;
        // None of the pictures still waiting for their time will show; what has shown stays.
        virtual void drop() = 0;
    };
    // A new queue, or null where the desktop cannot hold pictures for later.
    virtual std::unique_ptr<Queue> queue() { return nullptr; }
};

} // namespace vanto
