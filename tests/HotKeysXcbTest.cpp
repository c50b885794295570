#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <X11/keysym.h>

#include "Linux/HotKeysXcb.h"

using namespace vanto;

namespace {
bool spinUntil(const std::function<bool()>& done, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}
bool press(const char* keys) {
    return QProcess::execute("xdotool", {"key", keys}) == 0;
}
// Once a round trip to the X server is back, every event it made for keys typed before has reached
// this process: what has not been handled by then was never sent.
void syncWithServer() {
    QGuiApplication::sync();
    QCoreApplication::processEvents();
}

// Counts the key presses of N that reach this process from the X server, auto-repeats included.
struct KeyPressesOfN : QAbstractNativeEventFilter {
    std::uint8_t code = 0;
    int seen = 0;
    KeyPressesOfN() {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* c = x11->connection();
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
        if (xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, XK_n)) {
            code = codes[0];
            free(codes);
        }
        xcb_key_symbols_free(symbols);
        qApp->installNativeEventFilter(this);
    }
    ~KeyPressesOfN() override { qApp->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* e = static_cast<xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) == XCB_KEY_PRESS && reinterpret_cast<xcb_key_press_event_t*>(e)->detail == code)
            ++seen;
        return false;
    }
};

// A copy of the program that an earlier test ended holds its grab until the X server has handled
// its disconnection, which on a loaded machine can take a moment.
bool registerSoon(HotKeysXcb& keys, std::function<void()> fn) {
    return spinUntil([&] { return keys.registerToggle(fn); }, 3000);
}
} // namespace

// The real X server of the private desktop; xdotool types the keys.
TEST(HotKeysXcb, CtrlAltNCallsBackUntilUnregisteredAndAgainAfterwards) {
    HotKeysXcb keys;
    ASSERT_TRUE(keys.available());
    int presses = 0;
    ASSERT_TRUE(registerSoon(keys, [&] { ++presses; }));
    ASSERT_TRUE(press("ctrl+alt+n"));
    ASSERT_TRUE(spinUntil([&] { return presses == 1; }));
    ASSERT_TRUE(press("ctrl+n")); // not ours
    syncWithServer();
    EXPECT_EQ(presses, 1);
    keys.unregister();
    EXPECT_FALSE(keys.isRegistered());
    ASSERT_TRUE(press("ctrl+alt+n"));
    syncWithServer();
    EXPECT_EQ(presses, 1);
    ASSERT_TRUE(keys.registerToggle([&] { ++presses; }));
    ASSERT_TRUE(press("ctrl+alt+n"));
    EXPECT_TRUE(spinUntil([&] { return presses == 2; }));
}

// Holding the combination down toggles once, however long the key repeats.
TEST(HotKeysXcb, AHeldKeyCallsBackOnce) {
    HotKeysXcb keys;
    ASSERT_TRUE(keys.available());
    int presses = 0;
    ASSERT_TRUE(registerSoon(keys, [&] { ++presses; }));
    ASSERT_EQ(QProcess::execute("xset", {"r", "rate", "200", "30"}), 0);
    KeyPressesOfN arrived;
    ASSERT_EQ(QProcess::execute("xdotool", {"keydown", "ctrl+alt+n"}), 0);
    // Held until the server has repeated the key a few times.
    const bool repeated = spinUntil([&] { return arrived.seen >= 4; });
    ASSERT_EQ(QProcess::execute("xdotool", {"keyup", "n", "keyup", "alt", "keyup", "ctrl"}), 0);
    QProcess::execute("xset", {"r", "rate"}); // the server's usual repeat again
    ASSERT_TRUE(repeated) << "the key did not repeat";
    syncWithServer();
    EXPECT_EQ(presses, 1);
    ASSERT_TRUE(press("ctrl+alt+n"));
    EXPECT_TRUE(spinUntil([&] { return presses == 2; })) << "a new press counts again";
}
