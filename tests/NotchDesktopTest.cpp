/*
 * Drives the X11 backends and the notch panel against a real X server: pointer input comes from
 * xdotool, and extra xcb connections play other applications or a window manager. Effects arrive
 * asynchronously through the Qt event loop, so the tests trigger something, then poll with
 * waitUntil before checking more. Root window properties and the pointer position are shared by
 * all tests on the display, so a test that needs a starting position sets it, and root properties
 * are deleted after use. X and Qt count y down from the top, while the model's rectangles count it
 * up from the bottom.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "App/DesktopWindowsX11.h"
#include "Linux/ActiveWindowX11.h"
#include "Linux/PointerX11.h"
#include "Linux/QtMainQueue.h"
#include "Linux/ScreensQt.h"
#include "Linux/SleepEventsLogind.h"
#include "Linux/X11.h"
#include "Model/Notch/NotchManager.h"
#include "Model/Services/Haptics.h"
#include "Model/Shell/Prefs.h"
#include "UI/Notch/NotchContext.h"
#include "UI/Notch/NotchPanel.h"
#include "fakes/FakeDefaultsStore.h"

// The notch surface on the private desktop's X server (one 1512 by 982 display), with the pointer
// moved by xdotool. xdotool warps the pointer, which no input device reports; the small relative
// nudge after each warp is the device motion the pointer monitor follows.
using namespace vanto;

namespace {

// Warps one pixel short and nudges right, so pointerTo(300, 200) passes x 299 and ends on 300. The
// call blocks until xdotool exits, but this process sees the motion only once its event loop runs,
// so callers wait afterwards.
void pointerTo(int x, int y) {
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(x - 1), QString::number(y),
                       QStringLiteral("mousemove_relative"), QStringLiteral("1"), QStringLiteral("0")});
}

// The condition is tested many times, so it must have no side effects. The short sleep keeps the
// loop from taking a whole core, and the last test after the deadline counts a change that arrived
// during the final round.
template <class Pred> bool waitUntil(Pred pred, int timeoutMs = 3000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (pred()) return true;
        QThread::msleep(5);
    }
    return pred();
}

// Another client on the X server: the user's application, a player, a window manager.
struct OtherClient {
    // A connection of its own makes the server treat these windows as another program's. Closing
    // it in the destructor also destroys them, so no test has to remove its windows.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // Points into the setup data held by the connection, so it must not be used after the
    // disconnect.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    ~OtherClient() { xcb_disconnect(c); }
    bool ok() const { return xcb_connection_has_error(c) == 0; }
    xcb_window_t window(int16_t x, int16_t y, uint16_t w, uint16_t h) {
        const xcb_window_t id = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, id, screen->root, x, y, w, h, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(c, id);
        // Back from a round trip, the server has made and mapped it.
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        return id;
    }
};

} // namespace

TEST(NotchDesktop, ScreensListTheDisplayInTheUpwardSpace) {
    SleepEventsLogind sleep;
    ActiveWindowX11 activeWindow;
    ScreensQt screens(sleep, activeWindow);
    ASSERT_TRUE(screens.available());
    const auto list = screens.screens();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].info.frame, (Rect{0, 0, 1512, 982}));
    EXPECT_EQ(list[0].info.safeTop, 0);
    EXPECT_NE(list[0].displayID, 0u);
    EXPECT_EQ(list[0].displayID, ScreensQt::displayNumber(QString::fromStdString(list[0].name)));

    // A workspace switch, as a window manager announces it.
    int switches = 0;
    // The wait below asks for exactly one call, so a single property write must not be reported
    // twice.
    screens.onSpaceChange = [&] { ++switches; };
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(other), 0);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    const uint32_t desktop = 1;
    xcb_change_property(other, XCB_PROP_MODE_REPLACE, root, X11::atom("_NET_CURRENT_DESKTOP"),
                        XCB_ATOM_CARDINAL, 32, 1, &desktop);
    // xcb keeps requests in a local buffer; without the flush the server would not see the change
    // and the wait would time out.
    xcb_flush(other);
    EXPECT_TRUE(waitUntil([&] { return switches == 1; }));
    // A property on the root window outlives the client that set it, so it is removed here and
    // later tests do not find a desktop number left behind.
    xcb_delete_property(other, root, X11::atom("_NET_CURRENT_DESKTOP"));
    xcb_flush(other);
    xcb_disconnect(other);
}

TEST(NotchDesktop, PointerEventsPositionsAndDragsArrive) {
    PointerX11 pointer;
    ASSERT_TRUE(pointer.available());
    std::vector<std::pair<PointerEvent, bool>> events;
    // The handler's second argument tells whether the event was seen globally; the pointer is not
    // over a window of this process, so true is expected.
    ASSERT_TRUE(pointer.start([&](PointerEvent e, bool global) { events.emplace_back(e, global); }));

    pointerTo(300, 200);
    ASSERT_TRUE(waitUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events.back(), std::make_pair(PointerEvent::moved, true));
    // The pixel row 200 from the top is centred 781.5 above the bottom.
    EXPECT_EQ(pointer.location(), (Point{300.5, 781.5}));

    events.clear();
    // Press and release are separate xdotool runs, so the button stays down while
    // anyButtonPressed() is checked.
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")});
    ASSERT_TRUE(waitUntil([&] { return !events.empty(); }));
    EXPECT_TRUE(pointer.anyButtonPressed());
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("3")});
    // Waits for at least three events, not exactly three, because the right click also has a
    // release, and what matters is the order of the first three.
    ASSERT_TRUE(waitUntil([&] { return events.size() >= 3; }));
    EXPECT_EQ(events[0].first, PointerEvent::leftDown);
    EXPECT_EQ(events[1].first, PointerEvent::leftUp);
    EXPECT_EQ(events[2].first, PointerEvent::rightDown);
    EXPECT_FALSE(pointer.anyButtonPressed());

    // Another client starting a drag takes the drag selection.
    const auto before = pointer.dragChangeCount();
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(other), 0);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(other)).data;
    const xcb_window_t w = xcb_generate_id(other);
    // A selection must be owned by a window, but that window need not be shown: an unmapped,
    // input-only one of a single pixel will do. The X protocol demands depth 0 and border 0 for
    // this class.
    xcb_create_window(other, 0, w, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, 0, 0, nullptr);
    xcb_set_selection_owner(other, w, X11::atom("XdndSelection"), XCB_CURRENT_TIME);
    xcb_flush(other);
    // Compares with the earlier count for any difference, so the test does not depend on how far
    // one drag moves the counter.
    EXPECT_TRUE(waitUntil([&] { return pointer.dragChangeCount() != before; }));
    xcb_disconnect(other);
}

TEST(NotchDesktop, HoveringTheNotchOpensItsPanelAndLeavingClosesIt) {
    QtMainQueue queue;
    test::FakeDefaultsStore store;
    Prefs prefs(store, [] { return Prefs::ToolsOnMachine{}; });
    Published<std::optional<Moment>> moment{std::nullopt};
    Published<Live> live{Live::none};
    bool anyVisible = false;
    NotchEnvironment env{.queue = queue,
                         .prefs = prefs,
                         .moment = moment,
                         .live = live,
                         .dismissMoment = [&] { moment = std::nullopt; },
                         .setAnyNotchVisible = [&](bool v) { anyVisible = v; }};
    SleepEventsLogind sleep;
    ActiveWindowX11 activeWindow;
    ScreensQt screens(sleep, activeWindow);
    PointerX11 pointer;
    DesktopWindowsX11 desktop(activeWindow);
    NotchContext context;
    // Keeps plain pointers for the checks; the manager receives the panels as unique_ptr and owns
    // them, so the pointers hold only as long as it keeps the panels.
    std::map<std::uint32_t, NotchPanel*> panels;
    NotchManager manager(env, screens, pointer, [&](NotchModel& m) {
        auto p = std::make_unique<NotchPanel>(m, context, desktop);
        panels[m.displayID] = p.get();
        return p;
    });
    // Parks the pointer away from the notch before the start, so that hovering cannot open the
    // panel before the closed state has been checked.
    pointerTo(100, 500);
    manager.start();
    ASSERT_TRUE(manager.followsPointer());
    ASSERT_TRUE(
        waitUntil([&] { return panels.size() == 1 && anyVisible && panels.begin()->second->isVisible(); }));
    ASSERT_EQ(panels.size(), 1u);
    NotchPanel* panel = panels.begin()->second;
    NotchModel& model = manager.controllers().begin()->second->model();

    // An island of the notch's size at the top centre, letting clicks through.
    EXPECT_TRUE(panel->isVisible());
    // Centred on 1512 pixels: (1512 - 265) / 2 is 623.5, which lands on pixel 624.
    EXPECT_EQ(panel->geometry(), QRect(624, 0, 265, 58));
    EXPECT_TRUE(panel->windowHandle()->flags() & Qt::WindowTransparentForInput);
    EXPECT_FALSE(panel->isActiveWindow());

    // The middle of the display, ten pixels below the top edge and so within the closed island.
    pointerTo(756, 10);
    ASSERT_TRUE(waitUntil([&] { return model.isOpen(); }));
    // The model opens first and the window may follow later, so the geometry gets its own wait.
    // Again centred: (1512 - 640) / 2 is 436.
    ASSERT_TRUE(waitUntil([&] { return panel->geometry() == QRect(436, 0, 640, 236); }));
    EXPECT_FALSE(panel->windowHandle()->flags() & Qt::WindowTransparentForInput);

    // Well outside the open panel, which spans x 436 to 1076 and ends at y 236.
    pointerTo(100, 700);
    ASSERT_TRUE(waitUntil([&] { return !model.isOpen(); }));
    EXPECT_TRUE(waitUntil([&] { return panel->geometry() == QRect(624, 0, 265, 58); }));
    EXPECT_TRUE(panel->windowHandle()->flags() & Qt::WindowTransparentForInput);
}

// Checks that showing the panel leaves the keyboard with the user's window, that opening the shelf
// takes it, and that closing returns it to that same window.
TEST(NotchDesktop, TheShelfTabTakesTheKeyboardAndHandsItBack) {
    // The user's application, holding the keyboard.
    OtherClient client;
    ASSERT_TRUE(client.ok());
    xcb_connection_t* other = client.c;
    const xcb_window_t user = client.window(200, 400, 300, 200);
    // X refuses the focus to a window that is not yet viewable, so this relies on window() having
    // waited for the server to map it.
    xcb_set_input_focus(other, XCB_INPUT_FOCUS_POINTER_ROOT, user, XCB_CURRENT_TIME);
    xcb_flush(other);
    // The request went over the other client's connection, so this process has to poll until the
    // server has carried it out.
    ASSERT_TRUE(waitUntil([&] { return X11::inputFocus() == user; }));

    QtMainQueue queue;
    test::FakeDefaultsStore store;
    Prefs prefs(store, [] { return Prefs::ToolsOnMachine{}; });
    Published<std::optional<Moment>> moment{std::nullopt};
    Published<Live> live{Live::none};
    NotchEnvironment env{.queue = queue, .prefs = prefs, .moment = moment, .live = live};
    SleepEventsLogind sleep;
    ActiveWindowX11 activeWindow;
    ScreensQt screens(sleep, activeWindow);
    PointerX11 pointer;
    DesktopWindowsX11 desktop(activeWindow);
    NotchContext context;
    NotchPanel* panel = nullptr;
    NotchManager manager(env, screens, pointer, [&](NotchModel& m) {
        auto p = std::make_unique<NotchPanel>(m, context, desktop);
        panel = p.get();
        return p;
    });
    pointerTo(100, 900);
    manager.start();
    // Null until the factory has run, hence the first test. Waiting for exposure makes sure the
    // window is really on screen, so the focus check after it means something.
    ASSERT_TRUE(waitUntil([&] { return panel && panel->isVisible() && panel->windowHandle()->isExposed(); }));
    EXPECT_EQ(X11::inputFocus(), user); // showing the panel took nothing

    manager.toggle(NotchTab::shelf);
    EXPECT_TRUE(waitUntil([&] { return panel->isActiveWindow(); }));
    manager.closeAll();
    EXPECT_TRUE(waitUntil([&] { return X11::inputFocus() == user; }));
    EXPECT_TRUE(waitUntil([&] { return !panel->isActiveWindow(); }));
}

namespace {
// Writes a list of 32-bit values. Atoms are numbered per server, not per connection, so those from
// X11::atom are valid on the other client's connection. An empty list keeps the property but
// leaves it without entries.
void setAtomsProperty(xcb_connection_t* c, xcb_window_t w, const char* prop, xcb_atom_t type,
                      std::vector<uint32_t> values) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, X11::atom(prop), type, 32, uint32_t(values.size()),
                        values.data());
    xcb_flush(c);
}
} // namespace

// Works on a panel without a manager, so visibility depends on the test's own calls and on the
// window states it announces.
TEST(NotchDesktop, APanelHidesOverAFullScreenWindowUnlessItsFlagsKeepItThere) {
    test::FakeDefaultsStore store;
    Prefs prefs(store, [] { return Prefs::ToolsOnMachine{}; });
    QtMainQueue queue;
    Published<std::optional<Moment>> moment{std::nullopt};
    Published<Live> live{Live::none};
    NotchEnvironment env{.queue = queue, .prefs = prefs, .moment = moment, .live = live};
    // The visible frame equals the whole display and the last number is 0, so this is a display
    // without a notch and the island size of 185 by 32 is given.
    NotchModel model(
        1, NotchGeometry(ScreenInfo{Rect{0, 0, 1512, 982}, Rect{0, 0, 1512, 982}, 0}, Size{185, 32}), env);
    ActiveWindowX11 activeWindow;
    DesktopWindowsX11 desktop(activeWindow);
    NotchContext context;
    NotchPanel panel(model, context, desktop);
    panel.setCollectionBehavior(0x51);
    // In upward coordinates 924 + 58 is 982, so the panel touches the top of the display.
    panel.setFrame(Rect{624, 924, 265, 58});
    panel.orderFront();
    ASSERT_TRUE(panel.isVisible());

    // A player in full screen, made active as a window manager would.
    OtherClient client;
    ASSERT_TRUE(client.ok());
    xcb_connection_t* other = client.c;
    const xcb_screen_t* screen = client.screen;
    const xcb_window_t player = client.window(0, 0, 1512, 982);
    // The full-screen state is set before the window is announced as active, so it is already in
    // place when the panel's side looks at the new active window.
    setAtomsProperty(other, player, "_NET_WM_STATE", XCB_ATOM_ATOM, {X11::atom("_NET_WM_STATE_FULLSCREEN")});
    setAtomsProperty(other, screen->root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, {player});
    EXPECT_TRUE(waitUntil([&] { return !panel.isVisible(); }));
    // The display with the keyboard is the one under the user's active window.
    SleepEventsLogind sleep;
    ScreensQt screens(sleep, activeWindow);
    EXPECT_EQ(screens.mainIndex(), std::optional<std::size_t>(0));

    // 0x151 is 0x51 with the bit 0x100 added, and that difference keeps the panel over the
    // full-screen window. The check follows without running the event loop, so new flags must take
    // effect within the call.
    panel.setCollectionBehavior(0x151);
    EXPECT_TRUE(panel.isVisible());
    panel.setCollectionBehavior(0x51);
    EXPECT_FALSE(panel.isVisible());

    // Leaving full screen brings it back.
    setAtomsProperty(other, player, "_NET_WM_STATE", XCB_ATOM_ATOM, {});
    // The active window has not changed, so this passes only if state changes on that window are
    // followed too.
    EXPECT_TRUE(waitUntil([&] { return panel.isVisible(); }));
    setAtomsProperty(other, player, "_NET_WM_STATE", XCB_ATOM_ATOM, {X11::atom("_NET_WM_STATE_FULLSCREEN")});
    EXPECT_TRUE(waitUntil([&] { return !panel.isVisible(); }));
    // The player is still full screen, but with no active window named it no longer hides the
    // panel. This also takes the property off the shared root window.
    xcb_delete_property(other, screen->root, X11::atom("_NET_ACTIVE_WINDOW"));
    xcb_flush(other);
    EXPECT_TRUE(waitUntil([&] { return panel.isVisible(); }));
    // Without an active window there is no display to name, so the answer is empty and not display
    // 0.
    EXPECT_EQ(screens.mainIndex(), std::nullopt);
    panel.orderOut();
    EXPECT_FALSE(panel.isVisible());
}
