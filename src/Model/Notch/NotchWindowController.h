#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "Model/Notch/NotchModel.h"
#include "Ports/MainQueue.h"
#include "Ports/PanelWindow.h"
#include "Ports/Screens.h"

namespace vanto {

// Makes the window that draws a display's notch, hosting the root view of the model.
using PanelFactory = std::function<std::unique_ptr<PanelWindow>(NotchModel&)>;

// One per display that shows a notch: owns its model and panel, keeps the panel's frame fitted
// around the shape (growing at once, shrinking once the shape has settled), lets the panel take
// clicks only over a banner or the open panel and the keyboard only while open.
class NotchWindowController {
public:
    static constexpr double shrinkDelay = 0.6;

    NotchWindowController(ScreenDesc screen, const NotchGeometry& geometry, std::uint32_t displayID,
                          NotchEnvironment& env, const PanelFactory& makePanel);
    NotchWindowController(const NotchWindowController&) = delete;
    NotchWindowController& operator=(const NotchWindowController&) = delete;
    ~NotchWindowController();

    NotchModel& model() { return *m_model; }
    const NotchModel& model() const { return *m_model; }
    PanelWindow& panel() { return *m_panel; }

    const ScreenDesc& screen() const { return m_screen; }
    void setScreen(ScreenDesc s) { m_screen = std::move(s); }

    // Fits the panel to a shape size; `immediately` sets exactly that size at once.
    void fit(Size size, bool immediately);
    Size envelope() const { return m_envelope; }

    // Where the pointer counts as at this notch.
    Rect hotRect() const;

    // Ends the model's deliveries to this controller before it is discarded.
    void dropSubscriptions() { m_subscriptions.clear(); }

    // Expires with the controller: delayed work holds this rather than the controller.
    std::weak_ptr<NotchWindowController*> lifetime() const { return m_self; }

    // The panel frame for a shape size: 40 points wider on each side, 26 taller, hanging from the top.
    Rect frameFor(Size size) const;

private:
    void modeChanged(const NotchMode& mode);
    void keyForShelf();
    void later(std::function<void(NotchWindowController&)> fn);

    NotchEnvironment& m_env;
    ScreenDesc m_screen;
    Size m_envelope{};
    WorkItem m_shrinkWork;
    std::unique_ptr<NotchModel> m_model;
    std::unique_ptr<PanelWindow> m_panel;
    std::shared_ptr<NotchWindowController*> m_self;
    SubscriptionBag m_subscriptions;
};

// The workspace flags of a panel: on every workspace, stationary, out of window cycling, and on
// full-screen workspaces too unless the setting hides it there.
unsigned panelCollectionBehavior(bool hideInFullScreen);

} // namespace vanto
