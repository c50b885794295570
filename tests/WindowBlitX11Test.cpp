#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

#include "App/WindowBlitX11.h"
#include "Linux/X11.h"
#include "QtSpin.h"

using namespace vanto;

namespace {

// A window like the notch panel: frameless, with an alpha channel, one flat colour.
struct Panel : QWidget {
    bool painted = false;
    Panel() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint) {
        setAttribute(Qt::WA_TranslucentBackground);
        setGeometry(40, 30, 60, 40);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor(0, 0, 255));
        painted = true;
    }
};

// The window's pixel as the X server holds it, as 0xAARRGGBB for a 32-bit window.
quint32 pixel(xcb_window_t w, int x, int y) {
    xcb_connection_t* c = X11::connection();
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, x, y, 1, 1, ~0u), nullptr),
        &std::free);
    if (!reply || xcb_get_image_data_length(reply.get()) < 4) return 0;
    quint32 v;
    std::memcpy(&v, xcb_get_image_data(reply.get()), 4);
    return v;
}

// Shows the panel and waits until the toolkit has drawn it on its window; false when it never did.
bool shown(Panel& panel) {
    panel.show();
    const bool drawn = test::spin([&] { return panel.windowHandle()->isExposed() && panel.painted; });
    QCoreApplication::processEvents();
    return drawn;
}

QImage filled(QColor c) {
    QImage image(16, 12, QImage::Format_ARGB32_Premultiplied);
    image.fill(c);
    return image;
}
} // namespace

// A picture put on a real window of the private X server lands at its device position and nowhere
// else, over what the toolkit drew; a window that is gone is refused without harm.
TEST(WindowBlitX11, PutsThePictureOnTheWindowAtItsPlace) {
    ASSERT_NE(X11::connection(), nullptr) << "needs an X11 display";
    Panel panel;
    ASSERT_TRUE(shown(panel));
    const auto window = static_cast<xcb_window_t>(panel.winId());
    ASSERT_EQ(pixel(window, 12, 10) & 0xffffff, 0x0000ffu);

    const QImage red = filled(QColor(255, 0, 0));
    WindowBlitX11 blit;
    for (int round = 0; round < 2; ++round) { // the first is checked with the server, the next is not
        ASSERT_TRUE(blit.put(panel.winId(), QPoint(10 + round, 8), red));
        QGuiApplication::sync();
    }
    EXPECT_EQ(pixel(window, 11, 8) & 0xffffff, 0xff0000u);
    EXPECT_EQ(pixel(window, 26, 19) & 0xffffff, 0xff0000u);
    EXPECT_EQ(pixel(window, 27, 19) & 0xffffff, 0x0000ffu);
    EXPECT_EQ(pixel(window, 11, 20) & 0xffffff, 0x0000ffu);
    EXPECT_EQ(pixel(window, 9, 8) & 0xffffff, 0x0000ffu);

    xcb_connection_t* c = X11::connection();
    const xcb_window_t gone = xcb_generate_id(c);
    EXPECT_FALSE(blit.put(gone, QPoint(), red));
    EXPECT_TRUE(blit.put(panel.winId(), QPoint(0, 0), red));
}

// Queued pictures wait in the server until their time, without the program; those dropped, or
// left waiting by a queue that goes, never show, and what is added after a drop does not wait
// behind them. The server's own clock is the one that counts here, so the test waits on it.
TEST(WindowBlitX11, QueuedPicturesShowAtTheirTimeAndDroppedOnesNever) {
    ASSERT_NE(X11::connection(), nullptr) << "needs an X11 display";
    Panel panel;
    ASSERT_TRUE(shown(panel));
    const auto window = static_cast<xcb_window_t>(panel.winId());
    auto at = [&] { return pixel(window, 12, 10) & 0xffffff; };
    WindowBlitX11 blit;
    auto queue = blit.queue();
    ASSERT_NE(queue, nullptr);

    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(queue->put(panel.winId(), QPoint(10, 8), {{0, filled(Qt::red)}, {0.4, filled(Qt::green)}}));
    ASSERT_TRUE(test::spin([&] { return at() == 0xff0000u; }, 2000));
    if (clock.elapsed() < 300) {
        EXPECT_EQ(at(), 0xff0000u) << "the later one came early";
    }
    ASSERT_TRUE(test::spin([&] { return at() == 0x00ff00u; }, 3000));
    EXPECT_GE(clock.elapsed(), 390);

    ASSERT_TRUE(queue->put(panel.winId(), QPoint(10, 8), {{0.3, filled(Qt::white)}}));
    queue->drop();
    clock.restart();
    ASSERT_TRUE(queue->put(panel.winId(), QPoint(10, 8), {{0, filled(Qt::yellow)}}));
    ASSERT_TRUE(test::spin([&] { return at() == 0xffff00u; }, 2000));
    EXPECT_LT(clock.elapsed(), 250) << "waited behind the dropped picture";

    ASSERT_TRUE(queue->put(panel.winId(), QPoint(10, 8), {{0.2, filled(Qt::white)}}));
    queue.reset();
    test::spin([] { return false; }, 500);
    EXPECT_EQ(at(), 0xffff00u);
    EXPECT_EQ(pixel(window, 9, 8) & 0xffffff, 0x0000ffu);
}
