/*
 * Checks the real Qt panel: which key press counts as a paste, when a text field keeps that key
 * for itself, and how frames and click-through reach the native window. Key events are built by
 * hand and sent straight to the panel, so the shortcut test needs no keyboard focus.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>
#include <gtest/gtest.h>

#include "App/DesktopWindowsX11.h"
#include "Linux/ActiveWindowX11.h"
#include "NotchTestEnv.h"
#include "UI/Notch/NotchContext.h"
#include "UI/Notch/NotchPanel.h"
#include "UI/Notch/NotchRootView.h"

using namespace vanto;
using namespace vanto::test;

namespace {

struct NotchPanelTest : ::testing::Test {
    NotchTestEnv t;
    NotchModel model{1, laptopGeometry(), *t.env};
    ActiveWindowX11 activeWindow;
    DesktopWindowsX11 desktop{activeWindow};
    NotchContext context;
    // Last among the objects it refers to, so it is destroyed before the model, the context and
    // the desktop.
    NotchPanel panel{model, context, desktop};
    int pastes = 0;
    // What the paste handler returns; false tells the panel that the paste was not handled.
    bool answer = true;

    void SetUp() override {
        panel.onPaste = [this] {
            ++pastes;
            return answer;
        };
    }
    bool press(Qt::KeyboardModifiers mods, quint32 nativeMods = 0, int key = Qt::Key_V) {
        QKeyEvent e(QEvent::KeyPress, key, mods, 0, 0, nativeMods, QStringLiteral("v"));
        QApplication::sendEvent(&panel, &e);
        // Tells whether the panel took the key or let it go on.
        return e.isAccepted();
    }
};

} // namespace

TEST_F(NotchPanelTest, ThePasteShortcutIsExactlyControlV) {
    EXPECT_TRUE(press(Qt::ControlModifier));
    EXPECT_EQ(pastes, 1);
    // From here each press differs from the shortcut in one respect, and the count must stay at 1.
    press(Qt::ControlModifier | Qt::ShiftModifier);
    press(Qt::ControlModifier | Qt::AltModifier);
    // Caps Lock is not among Qt's modifiers, so it can be seen only in the native ones.
    press(Qt::ControlModifier, 0x2 /* Caps Lock */);
    press(Qt::ControlModifier, 0, Qt::Key_C);
    press(Qt::NoModifier);
    EXPECT_EQ(pastes, 1);
    // Not handled: the key goes on to the inherited handling.
    answer = false;
    EXPECT_FALSE(press(Qt::ControlModifier));
    // The handler was asked, and only its answer kept the key from being accepted.
    EXPECT_EQ(pastes, 2);
}

TEST_F(NotchPanelTest, ATextFieldKeepsItsPaste) {
    auto* field = new QLineEdit(panel.rootView());
    panel.show();
    panel.activateWindow();
    field->setFocus();
    QApplication::processEvents();
    // Some platforms give a window no focus, and without it the check would say nothing about text
    // fields.
    if (QApplication::focusWidget() != field) GTEST_SKIP() << "no keyboard focus on this platform";
    press(Qt::ControlModifier);
    EXPECT_EQ(pastes, 0);
}

TEST_F(NotchPanelTest, FramesRoundTripAndClicksPassThroughWhileIgnored) {
    const Rect f{624, 924, 265, 58};
    // 265 by 58 is the closed notch of 185 by 32 with 80 and 26 added, and its top is at 924 + 58
    // = 982.
    panel.setFrame(f);
    EXPECT_EQ(panel.frame(), f);
    EXPECT_EQ(panel.rootView()->size(), QSize(265, 58));
    // The native window exists after setFrame() without the panel being shown, so its flags can be
    // read here.
    ASSERT_NE(panel.windowHandle(), nullptr);
    EXPECT_TRUE(panel.windowHandle()->flags() & Qt::WindowTransparentForInput);
    panel.setIgnoresMouseEvents(false);
    // Read from the native window, since that is where the change has to arrive.
    EXPECT_FALSE(panel.windowHandle()->flags() & Qt::WindowTransparentForInput);
    EXPECT_TRUE(panel.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(panel.testAttribute(Qt::WA_ShowWithoutActivating));
}
