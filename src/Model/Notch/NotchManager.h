#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Model/Notch/NotchWindowController.h"
#include "Ports/PointerMonitor.h"
#include "Ports/Screens.h"

namespace vanto {

// The one coordinator of the notch surfaces: a controller per chosen display, kept in step with the
// displays and the display settings; the open, toggle and close commands; the pause flag and the open
// menu count; and the pointer logic that opens a notch on hover, click or a drag of content and
// closes an open panel once the pointer has left it. Main thread only.
class NotchManager {
public:
    // Delays, in seconds.
    static constexpr double minHoverDelay = 0.02;
    static constexpr double closeAfterLeaving = 0.18;
    static constexpr double closeAfterPanelDrag = 0.3;
    static constexpr double closeAfterContentDrop = 0.25;
    static constexpr double closeAfterContentLeaves = 0.35;
    static constexpr double closeRetryWhileMenu = 0.4;
    static constexpr double rebuildAfterChange = 1.0;

    NotchManager(NotchEnvironment& env, Screens& screens, PointerMonitor& pointer, PanelFactory makePanel);
    NotchManager(const NotchManager&) = delete;
    NotchManager& operator=(const NotchManager&) = delete;
    ~NotchManager();

    // Builds the panels, then follows the displays, the settings and the pointer. Once.
    void start();

    void open(NotchTab tab);
    void toggle(std::optional<NotchTab> tab = std::nullopt);
    void closeAll();
    NotchWindowController* primary();

    bool paused = false;
    int menuDepth() const { return m_menuDepth; }
    void raiseMenuDepth() { ++m_menuDepth; }
    // Never below 0.
    void lowerMenuDepth() { m_menuDepth = m_menuDepth > 0 ? m_menuDepth - 1 : 0; }

    bool pointerOverNotch() const;

    // Reconciles the panels with the chosen displays.
    void rebuild();
    std::vector<ScreenDesc> chosenScreens() const;
    NotchGeometry geometry(const ScreenDesc& screen) const;

    // One pointer event; `global` when it went to another application.
    void handle(PointerEvent type, bool global);

    const std::map<std::uint32_t, std::unique_ptr<NotchWindowController>>& controllers() const {
        return m_controllers;
    }
    std::optional<std::uint32_t> stickyOpen() const { return m_stickyOpen; }
    bool hoverPending() const { return m_hoverWork.isPending(); }
    bool closePending() const { return m_closeWork.isPending(); }
    // False where the pointer can't be followed (hover and click opening are then inert).
    bool followsPointer() const { return m_followsPointer; }

private:
    void installMonitors();
    void trackHover(Point p);
    void trackDrag(Point p);
    void scheduleClose(NotchWindowController& c, double delay);
    void runClose(std::uint32_t id);
    void runHoverOpen(std::uint32_t id);
    void armHover(NotchWindowController& c);
    void later(double delay, std::function<void(NotchManager&)> fn);
    NotchWindowController* find(std::uint32_t id);

    Rect openRect(const NotchWindowController& c) const;

    NotchEnvironment& m_env;
    Screens& m_screens;
    PointerMonitor& m_pointer;
    PanelFactory m_makePanel;

    std::map<std::uint32_t, std::unique_ptr<NotchWindowController>> m_controllers;
    SubscriptionBag m_subscriptions;
    WorkItem m_hoverWork;
    WorkItem m_closeWork;
    std::uint64_t m_dragChangeCount = 0;
    bool m_draggingContent = false;
    bool m_mouseIsDown = false;
    bool m_dragFromPanel = false;
    int m_menuDepth = 0;
    std::optional<std::uint32_t> m_stickyOpen;
    bool m_started = false;
    bool m_followsPointer = false;
    std::shared_ptr<NotchManager*> m_self;
};

} // namespace vanto
