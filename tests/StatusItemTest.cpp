/*
 * Checks the tray icon's drawing, the menu behind it and what pausing does to the rest of the
 * program. The StatusItem tests set the fixture's state, send aboutToShow in place of a real click
 * and then read the menu's actions, because the rows are built only at that signal. Triggered
 * actions come back through a callback into performed. The last test leaves the tray out and joins
 * a real NotchManager, AppModel and AppDelegate over fakes, with a hook recording each change of
 * look.
 */
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

#include "App/AppDelegate.h"
#include "App/StatusItem.h"
#include "Model/Notch/NotchManager.h"
#include "Model/Shell/AppModel.h"
#include "NotchTestEnv.h"
#include "fakes/FakeHubPorts.h"
#include "fakes/FakePanelWindow.h"
#include "fakes/FakePointerMonitor.h"
#include "fakes/FakeScreens.h"
#include "fakes/FakeSingleInstance.h"

using namespace vanto;
using namespace vanto::test;

namespace {

// The defaults describe an ordinary row, so the expected lists spell out only what departs from
// them: {"Open the Shelf", false, false} is hidden and disabled. Comparing takes in all four
// fields.
struct Row {
    std::string title; // "-" for a separator
    bool visible = true;
    bool enabled = true;
    std::string shortcut;
    friend bool operator==(const Row&, const Row&) = default;
};
// GoogleTest finds this by the type's namespace, so it has to stay in the same one as Row.
void PrintTo(const Row& r, std::ostream* os) {
    *os << r.title << (r.visible ? "" : " (hidden)") << (r.enabled ? "" : " (disabled)") << " " << r.shortcut;
}

// Reads one level only; a submenu appears as its title and has to be read by a call of its own.
// Hidden actions are listed too.
std::vector<Row> rows(const QMenu* menu) {
    std::vector<Row> out;
    for (const QAction* a : menu->actions())
        out.push_back({a->isSeparator() ? "-" : a->text().toStdString(), a->isVisible(), a->isEnabled(),
                       a->shortcut().toString().toStdString()});
    return out;
}

// Looks depth first and wants the whole text to match, so "Keep Awake" doesn't find "Keep Awake:
// On". An action is compared before its own submenu is entered. Gives nullptr when nothing
// matches.
QAction* find(const QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions()) {
        if (a->text() == text) return a;
        if (a->menu())
            if (QAction* inner = find(a->menu(), text)) return inner;
    }
    return nullptr;
}

struct StatusItemTest : ::testing::Test {
    StatusMenu::State state;
    std::vector<std::pair<StatusMenu::Action, int>> performed;
    // Declared last because its callbacks use the two members above: they exist before it and
    // outlive it. The first callback returns a copy of state as it is when asked, so a test can
    // change state at any time before the menu opens.
    StatusItem item{[this] { return state; },
                    [this](StatusMenu::Action a, int tag) { performed.emplace_back(a, tag); }};
};

} // namespace

TEST(StatusItemImage, TheScreenWithItsNotchIn18By14Points) {
    const QImage img = StatusItem::menuBarImage(2, Qt::white);
    // 18 by 14 points at two pixels each.
    ASSERT_EQ(img.size(), QSize(36, 28));
    EXPECT_EQ(img.devicePixelRatio(), 2);
    QDir().mkpath(QStringLiteral(VANTO_BINARY_DIR "/screenshots"));
    {
        // Seen as on a dark panel, ten times larger.
        QImage look(360, 280, QImage::Format_RGB32);
        look.fill(QColor(0x20, 0x20, 0x20));
        // The painter is a temporary and finishes at the end of this statement, so nothing is
        // painting on the image any more when it is saved.
        QPainter(&look).drawImage(QRect(0, 0, 360, 280), img);
        look.save(QStringLiteral(VANTO_BINARY_DIR "/screenshots/tray-image.png"));
    }
    // Takes points and cuts down to whole pixels: (9, 5.4) reads pixel (18, 10), and (16.9, 7)
    // reads pixel (33, 14).
    auto alpha = [&](double x, double y) { return qAlpha(img.pixel(int(x * 2), int(y * 2))); };
    EXPECT_EQ(alpha(9, 1), 255) << "the notch, squared against the top edge";
    EXPECT_EQ(alpha(6, 4), 255) << "the notch's lower part";
    EXPECT_EQ(alpha(9, 5.4), 0) << "below the notch";
    EXPECT_EQ(alpha(1, 7), 255) << "the screen's left edge";
    EXPECT_EQ(alpha(16.9, 7), 255) << "the screen's right edge";
    EXPECT_EQ(alpha(9, 12.9), 255) << "the screen's bottom edge";
    EXPECT_EQ(alpha(8, 8), 0) << "the screen is only outlined";
    EXPECT_EQ(alpha(0.1, 0.1), 0) << "outside the rounded corner";
    // This pixel is the point (9, 1) in the notch, found fully opaque above. The mask drops the
    // alpha and leaves only the colour.
    EXPECT_EQ(img.pixel(18, 2) & 0xFFFFFF, 0xFFFFFFu) << "in the ink asked for";

    const QImage dim = StatusItem::icon(true).pixmap(QSize(18, 14), 2).toImage();
    // The same notch pixel has alpha 255 in the normal look, and half of that is about 128.
    EXPECT_NEAR(qAlpha(dim.pixel(18, 2)), 128, 2) << "the paused look is half as strong";
}

TEST_F(StatusItemTest, TheMenuIsBuiltWhenItOpensInItsOrderAndTexts) {
    item.setShown(true);
    EXPECT_TRUE(item.isShown());
    ASSERT_TRUE(item.menu()) << "the menu is there before the tray watcher has answered";
    // The icon itself comes once the session bus's tray watcher (if any) has answered.
    QElapsedTimer waited;
    waited.start();
    // tray() stays null until then. The wait ends after five seconds, and the ASSERT below stops
    // the test before a missing icon is used.
    while (!item.tray() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_TRUE(item.tray());
    EXPECT_EQ(item.tray()->toolTip(), QStringLiteral("Tessaryl"));
    EXPECT_EQ(item.tray()->contextMenu(), item.menu());
    EXPECT_TRUE(item.menu()->actions().isEmpty()) << "empty until it opens";

    state.awakeOn = true;
    state.paused = true;
    state.hasAnyNotchVisible = false;
    state.shelfEnabled = false;
    state.updaterEnabled = true;
    // In a menu text a single & marks the shortcut letter. It has to be doubled to be shown, hence
    // "R&&D" in the expected row.
    state.availableVersion = "2.0 R&D";
    emit item.menu()->aboutToShow();
    EXPECT_EQ(rows(item.menu()), (std::vector<Row>{{"Open Tessaryl"},
                                                   {"Open the Shelf", false, false},
                                                   {"Keep Awake: On"},
                                                   {"-"},
                                                   {"Resume Tessaryl"},
                                                   {"No display is set to show Tessaryl", true, false},
                                                   {"-"},
                                                   {"Settings…", true, true, ""},
                                                   {"Update to 2.0 R&&D…"},
                                                   {"-"},
                                                   {"Quit Tessaryl", true, true, ""}}));
    const QMenu* awake = find(item.menu(), QStringLiteral("Keep Awake: On"))->menu();
    ASSERT_TRUE(awake);
    EXPECT_EQ(rows(awake), (std::vector<Row>{{"Turn Off"},
                                             {"-"},
                                             {"For 30 min"},
                                             {"For 1 h"},
                                             {"For 2 h"},
                                             {"For 4 h"},
                                             {"For 8 h"},
                                             {"Until I Turn It Off"}}));

    // Opening it again rebuilds it from the state of that moment, nothing left over.
    state = {};
    emit item.menu()->aboutToShow();
    // Eleven rows have become nine. Had the old ones not been cleared, the new ones would have
    // been added to them.
    EXPECT_EQ(item.menu()->actions().size(), 9);
    // The fifth place, where "Resume Tessaryl" stood while paused.
    EXPECT_EQ(item.menu()->actions()[4]->text(), QStringLiteral("Pause Tessaryl"));
    // Six rows against eight while awake was on: the five lengths of time and "Until I Turn It
    // Off".
    EXPECT_EQ(rows(find(item.menu(), QStringLiteral("Keep Awake"))->menu()).size(), 6u);
}

TEST_F(StatusItemTest, ItemsCarryOutTheirActionWithTheirTag) {
    item.setShown(true);
    // Without this signal the menu is still empty, and find would return nullptr for every text
    // below.
    emit item.menu()->aboutToShow();
    // The tag carries minutes, so two hours arrive as 120. "Until I Turn It Off" sends the same
    // action with 0.
    find(item.menu(), QStringLiteral("For 2 h"))->trigger();
    find(item.menu(), QStringLiteral("Until I Turn It Off"))->trigger();
    find(item.menu(), QStringLiteral("Pause Tessaryl"))->trigger();
    find(item.menu(), QStringLiteral("Open the Shelf"))->trigger();
    find(item.menu(), QStringLiteral("Quit Tessaryl"))->trigger();
    // Six triggers, but five entries are expected below: a row that holds a submenu reports
    // nothing.
    find(item.menu(), QStringLiteral("Keep Awake"))->trigger(); // only opens its submenu
    using A = StatusMenu::Action;
    EXPECT_EQ(
        performed,
        (std::vector<std::pair<A, int>>{
            {A::awakeFor, 120}, {A::awakeFor, 0}, {A::togglePause, 0}, {A::openShelf, 0}, {A::quit, 0}}));
}

TEST_F(StatusItemTest, ShowingAgainMakesANewUndimmedItemWithAnEmptyMenu) {
    item.setDimmed(true); // no item: nothing to dim
    EXPECT_FALSE(item.isDimmed());
    item.setShown(true);
    QSystemTrayIcon* first = item.tray();
    item.setShown(true);
    EXPECT_EQ(item.tray(), first) << "already shown: nothing";
    item.setDimmed(true);
    EXPECT_TRUE(item.isDimmed());
    // Fills the menu, so that the empty menu at the end shows that the old rows went away with the
    // old item.
    emit item.menu()->aboutToShow();
    item.setShown(false);
    EXPECT_FALSE(item.isShown());
    item.setShown(true);
    EXPECT_FALSE(item.isDimmed()) << "hidden while paused and shown again: undimmed";
    EXPECT_TRUE(item.menu()->actions().isEmpty());
}

// Pausing from the delegate, as the tray menu and the gear menu do.
TEST(TogglePause, PausingClosesEveryPanelBothWaysEndTheMomentAndSetTheLook) {
    NotchTestEnv t;
    FakeScreens screens;
    // One display with a notch and one without, so the loops over the controllers cover both
    // kinds.
    screens.list = {FakeScreens::notched(1), FakeScreens::plain(2, 1512, 1920, 1080)};
    FakePointerMonitor pointer;
    NotchManager manager(*t.env, screens, pointer,
                         [](NotchModel&) { return std::make_unique<FakePanelWindow>(); });
    manager.start();
    // Runs the work that start has queued, so the controllers are ready before a panel is opened.
    t.queue.runUntilIdle();
    FakeHubPorts fakes;
    AppModel model(t.queue, *t.prefs, fakes.ports());
    model.hasAnyNotchVisible = true;
    // The model doesn't know the manager; it learns of the pause only through this function. The
    // dropped moment further down depends on it.
    model.isPaused = [&] { return manager.paused; }; // as the notch surface tells it
    FakeSingleInstance instance;
    AppDelegate delegate(t.queue, instance, {"vanto"});
    delegate.attach({.app = model, .prefs = *t.prefs, .notch = manager});
    std::vector<bool> looks;
    delegate.hooks.dimStatusItem = [&](bool dimmed) { looks.push_back(dimmed); };

    manager.open(NotchTab::home);
    // The panel and the moment must both be there before the pause, or finding them gone
    // afterwards would prove nothing.
    ASSERT_TRUE(manager.controllers().at(1)->model().isOpen());
    model.show(Moment(Moment::Power{}));
    ASSERT_TRUE(model.moment().has_value());
    delegate.togglePause();
    EXPECT_TRUE(manager.paused);
    for (const auto& [id, c] : manager.controllers())
        EXPECT_FALSE(c->model().isOpen()) << id;
    EXPECT_FALSE(model.moment().has_value());
    // The work that belonged to the moment has to be called off too, not just the moment itself.
    EXPECT_TRUE(model.momentWork.isCancelled());
    model.show(Moment(Moment::Power{}));
    EXPECT_FALSE(model.moment().has_value()) << "moments are dropped while paused";

    delegate.togglePause();
    EXPECT_FALSE(manager.paused);
    for (const auto& [id, c] : manager.controllers())
        EXPECT_FALSE(c->model().isOpen()) << "nothing reopens";
    // One entry for each toggle: dimmed on pausing, normal again on resuming, with no repeats.
    EXPECT_EQ(looks, (std::vector<bool>{true, false}));
}
