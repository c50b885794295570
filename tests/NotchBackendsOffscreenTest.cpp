#include <gtest/gtest.h>

#include "Linux/ActiveWindowX11.h"
#include "Linux/PointerX11.h"
#include "Linux/ScreensQt.h"
#include "Linux/SleepEventsLogind.h"

using namespace vanto;

// Without an X server (offscreen here, Wayland elsewhere) the pointer monitor says so instead of
// touching xcb, and the displays still come from Qt.
TEST(NotchBackendsOffscreen, ThePointerIsUnavailableAndScreensStillList) {
    PointerX11 pointer;
    EXPECT_FALSE(pointer.available());
    EXPECT_FALSE(pointer.start([](PointerEvent, bool) {}));
    EXPECT_FALSE(pointer.anyButtonPressed());
    EXPECT_EQ(pointer.dragChangeCount(), 0u);

    SleepEventsLogind sleep;
    ActiveWindowX11 activeWindow;
    ScreensQt screens(sleep, activeWindow);
    EXPECT_TRUE(screens.available());
    EXPECT_FALSE(screens.screens().empty());
}

TEST(NotchBackendsOffscreen, DisplayNumbersAreStableAndZeroForNamelessDisplays) {
    EXPECT_EQ(ScreensQt::displayNumber(QString()), 0u);
    EXPECT_EQ(ScreensQt::displayNumber(QStringLiteral("eDP-1")),
              ScreensQt::displayNumber(QStringLiteral("eDP-1")));
    EXPECT_NE(ScreensQt::displayNumber(QStringLiteral("eDP-1")),
              ScreensQt::displayNumber(QStringLiteral("HDMI-1")));
}
