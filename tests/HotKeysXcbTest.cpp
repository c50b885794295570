#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>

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
    spinUntil([] { return false; }, 150);
    EXPECT_EQ(presses, 1);
    keys.unregister();
    EXPECT_FALSE(keys.isRegistered());
    ASSERT_TRUE(press("ctrl+alt+n"));
    spinUntil([] { return false; }, 150);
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
    ASSERT_EQ(QProcess::execute("xdotool", {"keydown", "ctrl+alt+n"}), 0);
    spinUntil([] { return false; }, 800); // long past the repeat delay
    ASSERT_EQ(QProcess::execute("xdotool", {"keyup", "n", "keyup", "alt", "keyup", "ctrl"}), 0);
    QProcess::execute("xset", {"r", "rate"}); // the server's usual repeat again
    spinUntil([] { return false; }, 150);
    EXPECT_EQ(presses, 1);
    ASSERT_TRUE(press("ctrl+alt+n"));
    EXPECT_TRUE(spinUntil([&] { return presses == 2; })) << "a new press counts again";
}
