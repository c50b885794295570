/*
 * Drives the whole settings window: opening, closing and reopening it, choosing pages in the
 * sidebar, and restoring its saved frame. The window is created by the first show() and then kept,
 * so closing only hides it and the last page and position survive. Its frame goes through
 * SettingsFrame, which reads a stored rectangle, rejects malformed ones and fits the rest onto a
 * screen. Those frame rules are also tested alone, with made-up screens, so the results don't
 * depend on the machine's displays.
 */
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include "SettingsTestEnv.h"
#include "UI/Settings/SettingsFrame.h"
#include "UI/Settings/SettingsSidebar.h"
#include "UI/Settings/SettingsView.h"
#include "UI/Settings/SettingsWindow.h"

using namespace vanto;
using namespace vanto::test;

namespace {

// The order of the members matters: the window is built from the environment, so t has to come
// first and is destroyed last.
struct SettingsWindowTest : ::testing::Test {
    SettingsTestEnv t;
    SettingsWindow window{*t.env};

    // Valid only after a first show(); until then window.window() is null.
    QString pageName() const { return window.window()->page()->objectName(); }
};

} // namespace

TEST(SettingsPage, RawNamesAreExactAndInSidebarOrder) {
    EXPECT_EQ(SettingsPages::named("home"), SettingsPage::home);
    EXPECT_EQ(SettingsPages::named("alerts"), SettingsPage::alerts);
    // Names must match exactly: a capital letter, a trailing space or an empty string gives no
    // page instead of a near match.
    for (const char* bad : {"Home", "home ", "", "settings", "live"})
        EXPECT_EQ(SettingsPages::named(bad), std::nullopt) << bad;
    std::vector<std::string_view> titles;
    for (SettingsPage p : allCases<SettingsPage>())
        titles.push_back(SettingsPages::title(p));
    EXPECT_EQ(titles, (std::vector<std::string_view>{"General", "Displays", "Home & Widgets", "Calendar",
                                                     "Tasks & Reminders", "Keep Awake", "Live Activities",
                                                     "Shelf", "AI Limits", "About"}));
}

TEST_F(SettingsWindowTest, ClosesThePanelsFirstThenOpensOnGeneralAndLaterKeepsTheLastPage) {
    EXPECT_EQ(window.window(), nullptr);
    // Replaces the environment's own hook with one that also notes whether the window was already
    // visible. The null test comes first because on the first show() there may be no window yet.
    t.env->closeAllPanels = [this] {
        // Before the window appears.
        t.steps.push_back(window.window() && window.window()->isVisible() ? "closeAll late" : "closeAll");
    };
    window.show();
    EXPECT_EQ(t.steps, std::vector<std::string>{"closeAll"});
    ASSERT_NE(window.window(), nullptr);
    EXPECT_TRUE(window.window()->isVisible());
    EXPECT_EQ(window.window()->windowTitle(), QStringLiteral("Tessaryl Settings"));
    EXPECT_EQ(window.window()->size(), QSize(720, 560));
    EXPECT_EQ(pageName(), QStringLiteral("page-general"));
    EXPECT_EQ(t.activation.raised.size(), 1u);

    window.show(SettingsPage::home);
    EXPECT_EQ(pageName(), QStringLiteral("page-home"));
    window.show(SettingsPage::ai);
    EXPECT_EQ(pageName(), QStringLiteral("page-ai"));
    // No page keeps the one on show.
    window.show();
    EXPECT_EQ(pageName(), QStringLiteral("page-ai"));
    EXPECT_EQ(window.selection().page(), SettingsPage::ai);
}

TEST_F(SettingsWindowTest, ClosingHidesAndReopeningBringsBackTheSameWindowWhereItWas) {
    window.show(SettingsPage::displays);
    SettingsView* first = window.window();
    // Moved away from where it opened, so a window that came back at its default place would be
    // noticed.
    first->move(first->pos() + QPoint(40, 30));
    const QPoint moved = first->pos();
    first->close();
    EXPECT_FALSE(first->isVisible());
    window.show();
    EXPECT_EQ(window.window(), first);
    EXPECT_EQ(first->pos(), moved);
    EXPECT_EQ(pageName(), QStringLiteral("page-displays"));
    // The frame was kept for the next run.
    auto kept = SettingsFrame::load(t.store);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->topLeft(), moved);
}

TEST_F(SettingsWindowTest, TheSidebarChoosesEveryPage) {
    window.show();
    SettingsSidebar& bar = window.window()->sidebar();
    for (SettingsPage p : allCases<SettingsPage>()) {
        bar.row(p)->click();
        // rawValue gives a view that need not end in a null character, so the length is passed
        // along with the data.
        EXPECT_EQ(pageName(),
                  QStringLiteral("page-") + QString::fromLatin1(rawValue(p).data(), int(rawValue(p).size())));
        EXPECT_TRUE(bar.row(p)->isChecked());
    }
    // General was the first row clicked; the later choices must have unchecked it.
    EXPECT_FALSE(bar.row(SettingsPage::general)->isChecked());
}

TEST(SettingsFrame, AFrameOffEveryScreenComesBackOntoOne) {
    const QList<QRect> screens{QRect(0, 0, 1512, 950), QRect(1512, 0, 1920, 1080)};
    struct Case {
        QRect frame;
        QPoint expected;
    } cases[] = {
        {{100, 100, 720, 560}, {100, 100}},   // on screen: unchanged
        {{1700, 200, 720, 560}, {1700, 200}}, // on the second screen
        {{-5000, -4000, 720, 560}, {0, 0}},   // off every screen: onto the first
        {{1400, 800, 720, 560}, {1512, 520}}, // across an edge: fully onto the screen it overlaps most
        {{9000, 300, 720, 560}, {792, 300}},  // overlaps none: onto the first, keeping what fits
    };
    // Fourth case: the frame overlaps the first screen by 112 x 150 and the second by 608 x 280,
    // so it goes to the second. There x rises to 1512 and y drops to 1080 - 560 = 520. Fifth case:
    // with no overlap the first screen is used, x becomes 1512 - 720 = 792, and y stays 300
    // because 300 + 560 still fits in 950.
    for (const Case& c : cases)
        EXPECT_EQ(SettingsFrame::fit(c.frame, screens).topLeft(), c.expected) << c.frame.x();
}

TEST(SettingsFrame, OnlyAWellFormedFrameIsRead) {
    FakeDefaultsStore store;
    // In turn: a string, a zero width, a fractional coordinate, a missing height, an array, and a
    // height too large for an int.
    for (const char* bad :
         {R"("100,100")", R"({"x":1,"y":2,"width":0,"height":5})", R"({"x":1.5,"y":2,"width":7,"height":5})",
          R"({"x":1,"y":2,"width":7})", R"([1,2,3,4])", R"({"x":1,"y":2,"width":7,"height":99999999999})"}) {
        store.seed(SettingsFrame::kKey, nlohmann::json::parse(bad));
        EXPECT_EQ(SettingsFrame::load(store), std::nullopt) << bad;
    }
    // A negative x is valid, as a screen can lie left of the primary one, and must survive the
    // round trip.
    SettingsFrame::save(store, QRect(-20, 30, 720, 560));
    EXPECT_EQ(SettingsFrame::load(store), QRect(-20, 30, 720, 560));
}

TEST(SettingsWindowFrame, ASavedFrameOffScreenIsBroughtBackAndABadOneCentres) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    {
        SettingsTestEnv t(
            nlohmann::json{{"VantoSettings", {{"x", -9000}, {"y", -9000}, {"width", 720}, {"height", 560}}}});
        SettingsWindow w(*t.env);
        w.show();
        // The whole window has to be inside the available area, not just a corner of it.
        EXPECT_TRUE(screen.contains(QRect(w.window()->pos(), w.window()->size()))) << w.window()->pos().x();
    }
    {
        SettingsTestEnv t(nlohmann::json{{"VantoSettings", "somewhere"}});
        SettingsWindow w(*t.env);
        w.show();
        const QRect frame(w.window()->pos(), w.window()->size());
        // QRect::center works in whole pixels, so each axis may be off by one; hence a total
        // distance of up to 2.
        EXPECT_LE((frame.center() - screen.center()).manhattanLength(), 2);
        w.window()->close();
        EXPECT_TRUE(t.store.writes.empty()); // an unmoved window writes nothing
    }
}
