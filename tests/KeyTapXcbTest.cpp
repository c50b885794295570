#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <xcb/xcb.h>

#include "Linux/KeyTapXcb.h"
#include "Model/Services/MediaKeyTap.h"
#include "OtherXClient.h"
#include "PulseTestSupport.h"
#include "QtSpin.h"

using namespace vanto;
using vanto::test::spin;
using Key = KeyTap::Key;

// Real key events from xdotool into the X server of the private desktop.
namespace {

void xdotool(const QStringList& args) {
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0);
}

// Runs the event loop until the condition holds (at most 5 s); for checks that something did not
// happen, a key that is taken is pressed after it and awaited instead.
struct Event {
    Key key;
    bool down;
    KeyTap::Modifiers mods;
};

using OtherClient = vanto::test::OtherXClient;
constexpr uint32_t kRaise = OtherClient::kRaiseVolume, kLower = OtherClient::kLowerVolume;

} // namespace

TEST(KeyTapXcb, TakesTheMediaKeysAndLeavesOptionToTheSystem) {
    vanto::test::KeysLock lock;
    KeyTapXcb tap;
    ASSERT_TRUE(tap.available());
    OtherClient other;
    std::vector<Event> events;
    // A copy of the program an earlier test ended keeps its grabs until the X server has handled
    // its disconnection, which on a loaded machine can take a moment.
    bool installed = false;
    for (int i = 0; i < 60 && !installed; ++i) {
        installed = tap.install([](Key k, KeyTap::Modifiers m) { return MediaKeyTap::takes(k, m, true); },
                                [&](Key k, bool down, KeyTap::Modifiers m) {
                                    events.push_back({k, down, m});
                                });
        if (!installed) QThread::msleep(50);
    }
    ASSERT_TRUE(installed);

    xdotool({"key", "XF86AudioRaiseVolume"});
    ASSERT_TRUE(spin([&] { return events.size() == 2; }));
    EXPECT_EQ(events[0].key, Key::soundUp);
    EXPECT_TRUE(events[0].down);
    EXPECT_FALSE(events[1].down);
    EXPECT_EQ(events[0].mods, KeyTap::Modifiers{});

    // Alt (Option) alone, also with Control or Super: left to the system. With Shift: taken.
    const uint16_t alt = XCB_MOD_MASK_1, shift = XCB_MOD_MASK_SHIFT;
    EXPECT_TRUE(other.free(kLower, alt));
    EXPECT_TRUE(other.free(kLower, alt | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_4));
    EXPECT_FALSE(other.free(kLower, alt | shift));
    EXPECT_FALSE(other.free(kLower, 0));
    EXPECT_FALSE(other.free(kLower, XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK)); // Num Lock and Caps Lock on
    xdotool({"key", "alt+XF86AudioLowerVolume", "alt+shift+XF86AudioLowerVolume", "ctrl+XF86AudioMute",
             "super+XF86MonBrightnessUp"});
    ASSERT_TRUE(spin([&] { return events.size() == 8; }));
    EXPECT_EQ(events[2].key, Key::soundDown);
    EXPECT_TRUE(events[2].mods.option && events[2].mods.shift);
    EXPECT_EQ(events[4].key, Key::mute);
    EXPECT_TRUE(events[4].mods.control);
    EXPECT_EQ(events[6].key, Key::brightnessUp);
    EXPECT_TRUE(events[6].mods.command);

    // Num Lock and Caps Lock on: still taken.
    xdotool({"key", "Num_Lock", "Caps_Lock", "XF86AudioRaiseVolume", "Num_Lock", "Caps_Lock"});
    ASSERT_TRUE(spin([&] { return events.size() == 10; }));
    EXPECT_EQ(events[8].key, Key::soundUp);

    // Released: the keys go back to the system.
    tap.uninstall();
    EXPECT_TRUE(other.free(kRaise, 0));
    EXPECT_TRUE(other.free(kRaise, XCB_MOD_MASK_ANY));
}

TEST(KeyTapXcb, KeysHeldByAnotherProgramAreNotTakenAtAll) {
    vanto::test::KeysLock lock;
    KeyTapXcb tap;
    OtherClient other;
    ASSERT_TRUE(other.grab(OtherClient::kMute));
    int handled = 0;
    EXPECT_FALSE(tap.install([](Key, KeyTap::Modifiers) { return true; },
                             [&](Key, bool, KeyTap::Modifiers) { ++handled; }));
    EXPECT_TRUE(other.free(kRaise, 0)); // none of the partial grabs was kept
    EXPECT_EQ(handled, 0);
    other.ungrab();
    EXPECT_TRUE(tap.install([](Key, KeyTap::Modifiers) { return true; },
                            [&](Key, bool, KeyTap::Modifiers) { ++handled; }));
}

TEST(KeyTapXcb, NoticesBrightnessKeysWhoeverTakesThem) {
    vanto::test::KeysLock lock;
    KeyTapXcb tap;
    int seen = 0;
    ASSERT_TRUE(tap.watchBrightnessKeys([&] { ++seen; }));
    xdotool({"key", "XF86MonBrightnessDown"}); // a press and a release
    ASSERT_TRUE(spin([&] { return seen == 2; }));
    xdotool({"key", "XF86AudioRaiseVolume", "XF86MonBrightnessUp"});
    ASSERT_TRUE(spin([&] { return seen == 4; }));
}
