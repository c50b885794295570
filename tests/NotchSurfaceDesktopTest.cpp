#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <gtest/gtest.h>

#include "DesktopNotch.h"
#include "Linux/QtMainQueue.h"
#include "Model/Notch/NotchWindowController.h"
#include "Model/Shell/AppModel.h"
#include "Model/Shell/Prefs.h"
#include "RenderTools.h"
#include "UI/Controls/Fonts.h"
#include "UI/Notch/NotchContext.h"
#include "UI/Notch/NotchPanel.h"
#include "fakes/FakeDefaultsStore.h"
#include "fakes/FakeHubPorts.h"

// The application's notch surface on the private desktop: a moment raised through the hub grows the
// real panel, and a screenshot of the X server shows the level drawn.
using namespace vanto;

namespace {
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 3000) {
    return test::spinUntil(done, timeoutMs);
}
} // namespace

TEST(NotchSurfaceDesktop, AMomentGrowsThePanelAndIsDrawn) {
    Fonts::install();
    QtMainQueue queue;
    test::FakeDefaultsStore store;
    Prefs prefs(store, [] { return Prefs::ToolsOnMachine{}; });
    test::FakeHubPorts fakes;
    AppModel app(queue, prefs, fakes.ports());
    test::DesktopNotch surface(queue, prefs, app);
    NotchWindowController* controller = surface.start(app);
    ASSERT_NE(controller, nullptr);
    NotchWindowController& c = *controller;
    NotchPanel& panel = test::DesktopNotch::panelOf(c);
    const Rect notch = c.model().geometry().notch;
    ASSERT_TRUE(waitUntil([&] { return panel.frame().width == notch.width + 80; }));

    app.show(Moment(Moment::Volume{0.5, false}));
    // The level display is the notch widened by 74 on each side; the panel is 80 wider still.
    ASSERT_TRUE(waitUntil([&] { return c.model().shapeSize().width == notch.width + 148; }));
    ASSERT_TRUE(waitUntil([&] { return panel.frame().width == notch.width + 148 + 80; }));
    // The spring and the fade are over once the drawing is seen (below), which is waited for.

    // Without a compositor the panel's clear margin shows black too, so the drawing is checked by
    // where the level lands: the bar spans 48 points ending 20 in from the shape's right edge
    // (14 padding plus the 6 the centred side leaves), half of it filled white, the rest a faint track;
    // the speaker sits 14 points in from the shape's left edge.
    const QRect g = panel.geometry();
    const double right = g.left() + g.width() / 2.0 + (notch.width + 148) / 2;
    const double left = right - (notch.width + 148);
    const int barY = int(notch.height / 2);
    QImage shot;
    auto red = [&](double x) { return qRed(shot.pixel(int(x), barY)); };
    auto drawn = [&] {
        shot =
            QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        int lit = 0;
        for (double x = left + 14; x < left + 30; ++x)
            lit += red(x) > 200;
        return red(right - 66) > 240 && red(right - 26) > 30 && red(right - 26) < 90 && red(right - 10) < 8 &&
               lit > 2;
    };
    // Other tests on the same desktop may briefly cover the top of the screen with their own
    // windows; the moment is raised again until a screenshot shows it clear.
    bool seen = waitUntil(drawn, 1000);
    for (int i = 0; i < 8 && !seen; ++i) {
        app.show(Moment(Moment::Volume{0.5, false}));
        seen = waitUntil(drawn, 1000);
    }
    EXPECT_TRUE(seen) << "bar " << red(right - 66) << " track " << red(right - 26) << " beyond "
                      << red(right - 10);
    test::saveRender(shot.copy(0, 0, shot.width(), 120), "desktop-level");

    // The moment runs out and the panel shrinks back.
    ASSERT_TRUE(waitUntil([&] { return panel.frame().width == notch.width + 80; }, 4000));
}
