/*
 * Opens a menu and a popover on behalf of an owner widget and checks that each is visible, counted
 * by MenuTracker, and deleted when the owner goes or the user closes it. Neither is a Qt child of
 * its owner, so the usual deletion by the parent cannot be what removes them. Deletion is
 * deferred, so it has to be pushed through before the result is checked.
 */
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

#include "App/MenuTracker.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/PanelMenu.h"

using namespace vanto;

namespace {
// Deferred deletes can stay queued through processEvents() when no event loop is running, so they
// are sent explicitly afterwards.
void settleDeletes() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

// Menus and popovers of the panel: up at once, counted as open, and gone with the view that opened them.
TEST(PanelMenu, MenusAndPopoversAreCountedAndGoWithTheirView) {
    Fonts::install();
    MenuTracker tracker;
    int depth = 0;
    tracker.onBegin = [&] { ++depth; };
    tracker.onEnd = [&] { --depth; };
    tracker.install();
    struct Case {
        const char* name;
        std::function<QWidget*(QWidget* owner)> open;
    } cases[] = {
        {"menu",
         [](QWidget* owner) {
             auto* menu = new PanelMenu(owner);
             menu->addAction(QStringLiteral("Settings\u2026"));
             menu->open(QPoint(10, 10));
             return static_cast<QWidget*>(menu);
         }},
        {"popover",
         [](QWidget* owner) {
             auto* pop = new QLabel(QStringLiteral("Due"));
             PanelPopup::show(pop, owner, QPoint(10, 10));
             return static_cast<QWidget*>(pop);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto owner = std::make_unique<QWidget>();
        // QPointer turns null when the widget is deleted, so the checks after the owner has gone
        // touch no freed memory.
        QPointer<QWidget> popup = c.open(owner.get());
        ASSERT_TRUE(popup);
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(popup->parentWidget(), nullptr) << "never the view's child";
        EXPECT_EQ(depth, 1);
        EXPECT_EQ(popup->palette().color(QPalette::Window).lightness() < 60, true) << "dark like the panel";
        owner.reset();
        settleDeletes();
        EXPECT_FALSE(popup) << "closed and deleted with its view";
        EXPECT_EQ(depth, 0);
    }
    // Closed by the user, it deletes itself just the same.
    QWidget owner;
    // This owner stays alive to the end of the test, so the deletion checked below can only come
    // from close().
    QPointer<QWidget> menu = cases[0].open(&owner);
    menu->close();
    settleDeletes();
    EXPECT_FALSE(menu);
    EXPECT_EQ(depth, 0);
}
