#include <QProcess>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

#include "RenderTools.h"
#include "SettingsTestEnv.h"
#include "UI/Settings/HomeWidgetList.h"
#include "UI/Settings/SettingsView.h"
#include "UI/Settings/SettingsWindow.h"

using namespace vanto;
using namespace vanto::test;

namespace {

using W = HomeWidget;

void xdotool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(5000);
}

// Presses at one point of the real window, moves in steps and lets go at another, as a hand does.
void drag(QPoint from, QPoint to) {
    xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y())});
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int i = 1; i <= 6; ++i) {
        const QPoint at = from + (to - from) * i / 6;
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    }
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

} // namespace

// The Home & Widgets list on the real window of the private desktop, dragged with the pointer.
TEST(SettingsDesktop, DraggingARowOfTheRealWindowReordersTheHomeRow) {
    SettingsTestEnv t;
    t.prefs->widgets = std::vector<W>{W::media, W::calendar, W::tasks, W::battery};
    SettingsWindow window(*t.env);
    window.show(SettingsPage::home);
    SettingsView& view = *window.window();
    ASSERT_TRUE(spinUntil([&] { return view.windowHandle() && view.windowHandle()->isExposed(); }));
    auto* list = control<HomeWidgetList>(view, "widgets");
    ASSERT_NE(list, nullptr);
    auto grip = [&](std::size_t row) { return list->rowAt(row)->mapToGlobal(QPoint(20, 17)); };

    // The first card goes below the third.
    drag(grip(0), grip(2) + QPoint(0, 14));
    ASSERT_TRUE(spinUntil([&] { return t.prefs->widgets()[0] != W::media; }));
    EXPECT_EQ(t.prefs->widgets(), (std::vector<W>{W::calendar, W::tasks, W::media, W::battery}));
    EXPECT_EQ(t.store.writes.back().first, "widgets");
    // And the last one back to the top.
    ASSERT_TRUE(spinUntil([&] {
        QWidget* last = list->rowAt(3);
        return last && last->isVisible() &&
               last->y() == HomeWidgetList::kPadding + 3 * HomeWidgetList::kRowHeight;
    }));
    drag(grip(3), grip(0) - QPoint(0, 14));
    ASSERT_TRUE(spinUntil([&] { return t.prefs->widgets()[0] == W::battery; }));
    EXPECT_EQ(t.prefs->widgets(), (std::vector<W>{W::battery, W::calendar, W::tasks, W::media}));
    saveRender(renderAt2x(view), "settings-window-home");
}
