#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include "Features/MediaKeyTap.h"
#include "Platform/Linux/KeyTapXcb.h"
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

// Another X client: it sees the keys that reach the system (here: the root window).
class OtherClient {
public:
    OtherClient() : m_conn(xcb_connect(nullptr, nullptr)) {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_KEY_PRESS;
        xcb_change_window_attributes(m_conn, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_conn);
    }
    ~OtherClient() { xcb_disconnect(m_conn); }
    // Presses seen so far.
    int presses() {
        while (xcb_generic_event_t* ev = xcb_poll_for_event(m_conn)) {
            if ((ev->response_type & 0x7f) == XCB_KEY_PRESS) ++m_presses;
            std::free(ev);
        }
        return m_presses;
    }
    bool grab(uint32_t keysym) {
        xcb_key_symbols_t* syms = xcb_key_symbols_alloc(m_conn);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(syms, keysym);
        bool ok = codes && *codes;
        if (ok) {
            m_grabbed = *codes;
            ok = !xcb_request_check(m_conn,
                                    xcb_grab_key_checked(m_conn, 0, m_root, XCB_MOD_MASK_ANY, m_grabbed,
                                                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
        std::free(codes);
        xcb_key_symbols_free(syms);
        return ok;
    }
    void ungrab() {
        xcb_ungrab_key(m_conn, m_grabbed, m_root, XCB_MOD_MASK_ANY);
        xcb_flush(m_conn);
    }

private:
    xcb_connection_t* m_conn;
    xcb_window_t m_root;
    xcb_keycode_t m_grabbed = 0;
    int m_presses = 0;
};

} // namespace

TEST(KeyTapXcb, TakesTheMediaKeysAndLeavesOptionToTheSystem) {
    vanto::test::KeysLock lock;
    KeyTapXcb tap;
    ASSERT_TRUE(tap.available());
    OtherClient other;
    std::vector<Event> events;
    ASSERT_TRUE(tap.install([](Key k, KeyTap::Modifiers m) { return MediaKeyTap::takes(k, m, true); },
                            [&](Key k, bool down, KeyTap::Modifiers m) {
                                events.push_back({k, down, m});
                            }));

    xdotool({"key", "XF86AudioRaiseVolume"});
    ASSERT_TRUE(spin([&] { return events.size() == 2; }));
    EXPECT_EQ(events[0].key, Key::soundUp);
    EXPECT_TRUE(events[0].down);
    EXPECT_FALSE(events[1].down);
    EXPECT_EQ(events[0].mods, KeyTap::Modifiers{});

    // Alt (Option) alone: the system gets the key, we don't.
    xdotool({"key", "alt+XF86AudioLowerVolume"});
    ASSERT_TRUE(spin([&] { return other.presses() >= 2; })); // the Alt key and the volume key
    xdotool({"key", "alt+shift+XF86AudioLowerVolume", "ctrl+XF86AudioMute", "super+XF86MonBrightnessUp"});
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
    const int before = other.presses();
    xdotool({"key", "XF86AudioRaiseVolume"});
    ASSERT_TRUE(spin([&] { return other.presses() > before; }));
    EXPECT_EQ(events.size(), 10u);
}

TEST(KeyTapXcb, KeysHeldByAnotherProgramAreNotTakenAtAll) {
    vanto::test::KeysLock lock;
    KeyTapXcb tap;
    OtherClient other;
    ASSERT_TRUE(other.grab(0x1008FF12)); // XF86AudioMute
    int handled = 0;
    EXPECT_FALSE(tap.install([](Key, KeyTap::Modifiers) { return true; },
                             [&](Key, bool, KeyTap::Modifiers) { ++handled; }));
    const int before = other.presses();
    xdotool({"key", "XF86AudioRaiseVolume"}); // none of the partial grabs was kept
    ASSERT_TRUE(spin([&] { return other.presses() > before; }));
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
