#pragma once

#include <QWidget>
#include <cstdint>

#include "Ports/PanelWindow.h"

namespace vanto {

class DesktopWindows;
class NotchContext;
class NotchModel;
class NotchRootView;

// The window of one display's notch: frameless, translucent, above everything (the menu bar too),
// never in the task bar, shown without taking the keyboard; clicks fall through it while it ignores
// them. When it gives up the keyboard, the window that had it before gets it back.
class NotchPanel final : public QWidget, public PanelWindow {
public:
    NotchPanel(NotchModel& model, NotchContext& context, DesktopWindows& desktop);
    ~NotchPanel() override;

    bool available() const override;
    void setFrame(const Rect& frame) override;
    Rect frame() const override;
    void setIgnoresMouseEvents(bool ignores) override;
    bool ignoresMouseEvents() const override { return m_ignoresMouse; }
    void setAllowsKey(bool allows) override { m_allowsKey = allows; }
    bool allowsKey() const override { return m_allowsKey; }
    bool isKey() const override;
    void makeKey() override;
    void resignKey() override;
    void orderFront() override;
    void orderOut() override;
    void close() override;
    void setCollectionBehavior(unsigned flags) override;
    unsigned collectionBehavior() const override { return m_behavior; }

    NotchRootView* rootView() const { return m_root; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shown while ordered front, except over a full-screen window unless the flags keep it there.
    void applyVisibility();

    NotchRootView* m_root = nullptr;
    bool m_ordered = false;
    bool m_ignoresMouse = true;
    bool m_allowsKey = false;
    unsigned m_behavior = 0;
    DesktopWindows& m_desktop;
    quintptr m_previousFocus = 0;
};

} // namespace vanto
