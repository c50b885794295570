/*
 * Keeps one window controller for each chosen display and decides when its notch opens and closes.
 * rebuild() matches the controllers to the displays and preferences; handle() takes pointer events
 * and passes movement to trackHover() or trackDrag(), which open a notch or arm a delayed opening
 * or closing. All displays share one pending opening (m_hoverWork) and one pending closing
 * (m_closeWork). Delayed work holds weak pointers and checks the pointer again when it runs,
 * because the manager, the controller or the situation may have changed by then.
 */
#include "Model/Notch/NotchManager.h"

#include <algorithm>
#include <set>

#include "Model/Shell/Prefs.h"

namespace vanto {

namespace {

// A rectangle holds a point on its lower edges but not on its upper ones.
bool inside(const Rect& r, Point p) {
    // Where two displays meet at x 1920, a point on that line belongs to the right one only, so it
    // never counts for both.
    return r.minX() <= p.x && p.x < r.maxX() && r.minY() <= p.y && p.y < r.maxY();
}

Rect grown(const Rect& r, double m) {
    return Rect{r.x - m, r.y - m, r.width + 2 * m, r.height + 2 * m};
}

using Weak = std::weak_ptr<NotchWindowController*>;

} // namespace

NotchManager::NotchManager(NotchEnvironment& env, Screens& screens, PointerMonitor& pointer,
                           PanelFactory makePanel)
    : m_env(env), m_screens(screens), m_pointer(pointer), m_makePanel(std::move(makePanel)),
      m_dragChangeCount(pointer.dragChangeCount()), m_self(std::make_shared<NotchManager*>(this)) {}

// Work queued through later() is not cancelled here; it finds the null in m_self and does nothing.
// The screen callbacks capture this directly, so they have to be removed.
NotchManager::~NotchManager() {
    *m_self = nullptr;
    m_hoverWork.cancel();
    m_closeWork.cancel();
    m_screens.onChange = nullptr;
    m_screens.onWake = nullptr;
    m_screens.onSpaceChange = nullptr;
}

void NotchManager::later(double delay, std::function<void(NotchManager&)> fn) {
    std::weak_ptr<NotchManager*> weak = m_self;
    auto run = [weak, fn = std::move(fn)] {
        auto self = weak.lock();
        if (self && *self) fn(**self);
    };
    // Even without a delay the function runs from the queue, never inside the caller.
    if (delay <= 0)
        m_env.queue.async(std::move(run));
    else
        m_env.queue.after(Seconds(delay), std::move(run));
}

NotchWindowController* NotchManager::find(std::uint32_t id) {
    auto it = m_controllers.find(id);
    return it == m_controllers.end() ? nullptr : it->second.get();
}

// ---- Displays and panels

void NotchManager::start() {
    if (m_started) return;
    m_started = true;
    rebuild();

    // Rebuilds at once and again after a delay, so that a display list still changing at the first
    // notice is read a second time.
    m_screens.onChange = [this] {
        rebuild();
        later(rebuildAfterChange, [](NotchManager& m) { m.rebuild(); });
    };
    m_screens.onSpaceChange = [this] { closeAll(); };
    m_screens.onWake = [this] { later(rebuildAfterChange, [](NotchManager& m) { m.rebuild(); }); };

    Prefs& prefs = m_env.prefs;
    // rebuild() can destroy controllers, so it waits for the queue instead of running inside the
    // preference's notification.
    auto rebuildLater = [this](const auto&) { later(0, [](NotchManager& m) { m.rebuild(); }); };
    m_subscriptions += prefs.display.changes(rebuildLater);
    m_subscriptions += prefs.showOnNonNotchDisplays.changes(rebuildLater);
    m_subscriptions += prefs.externalLook.changes(rebuildLater);
    m_subscriptions += prefs.hideInFullScreen.changes([this](bool hide) {
        for (auto& [id, c] : m_controllers)
            c->panel().setCollectionBehavior(panelCollectionBehavior(hide));
    });

    installMonitors();
}

// Picks the displays that get a notch. A safeTop above 0 marks a display with a real notch; the
// others qualify only while showOnNonNotchDisplays is on. An empty result makes rebuild() remove
// every controller.
std::vector<ScreenDesc> NotchManager::chosenScreens() const {
    const std::vector<ScreenDesc> list = m_screens.screens();
    if (list.empty()) return {};
    std::vector<ScreenDesc> notched;
    for (const auto& s : list)
        if (s.info.safeTop > 0) notched.push_back(s);
    const bool islands = m_env.prefs.showOnNonNotchDisplays();

    switch (m_env.prefs.display()) {
    case DisplayChoice::notch:
        if (!notched.empty()) return {notched.front()};
        if (!islands) return {};
        // Reached only when no display has a real notch. The index is checked against the list
        // because the two are read separately.
        if (auto main = m_screens.mainIndex(); main && *main < list.size()) return {list[*main]};
        return {list.front()};
    case DisplayChoice::main:
        if (islands || list.front().info.safeTop > 0) return {list.front()};
        return {};
    case DisplayChoice::all:
        return islands ? list : notched;
    }
    return {};
}

// A display without a notch gets an island size only with the look "same": that of the first real
// notch found, or 185 by 32 if there is none. In all other cases NotchGeometry is given no size.
NotchGeometry NotchManager::geometry(const ScreenDesc& screen) const {
    std::optional<Size> island;
    if (screen.info.safeTop == 0 && m_env.prefs.externalLook() == ExternalLook::same) {
        island = Size{185, 32};
        for (const auto& s : m_screens.screens()) {
            if (s.info.safeTop > 0) {
                island = NotchGeometry(s.info, std::nullopt).notch.size();
                break;
            }
        }
    }
    return NotchGeometry(screen.info, island);
}

void NotchManager::rebuild() {
    std::vector<std::pair<std::uint32_t, ScreenDesc>> chosen;
    std::set<std::uint32_t> ids;
    // Entries that share a displayID give one controller; the first one wins.
    for (auto& s : chosenScreens())
        if (ids.insert(s.displayID).second) chosen.emplace_back(s.displayID, std::move(s));

    for (auto it = m_controllers.begin(); it != m_controllers.end();) {
        if (ids.count(it->first)) {
            ++it;
            continue;
        }
        NotchWindowController& c = *it->second;
        // Subscriptions are dropped before the panel goes, so that no observed change reaches it
        // while it closes.
        c.dropSubscriptions();
        c.panel().orderOut();
        c.panel().close();
        it = m_controllers.erase(it);
    }

    for (auto& [id, screen] : chosen) {
        const NotchGeometry g = geometry(screen);
        // A display that stays keeps its controller, and with it the open state and tab. The
        // geometry is set only when it differs, but the panel is fitted each time, since the
        // display may have moved.
        if (NotchWindowController* c = find(id)) {
            c->setScreen(screen);
            if (!(c->model().geometry() == g)) c->model().setGeometry(g);
            c->fit(c->model().shapeSize(), true);
        } else {
            m_controllers.emplace(id,
                                  std::make_unique<NotchWindowController>(screen, g, id, m_env, m_makePanel));
        }
    }
    if (m_env.setAnyNotchVisible) m_env.setAnyNotchVisible(!m_controllers.empty());
}

NotchWindowController* NotchManager::primary() {
    if (m_controllers.empty()) return nullptr;
    const Point p = m_pointer.location();
    for (auto& [id, c] : m_controllers)
        if (inside(c->screen().info.frame, p)) return c.get();
    // With the pointer on a display that has no controller, the first one in the map stands in.
    return m_controllers.begin()->second.get();
}

// ---- Commands

void NotchManager::open(NotchTab tab) {
    NotchWindowController* p = primary();
    if (!p) return;
    if (p->model().isOpen()) {
        // An open notch only changes its tab here; going through toggle() would close it if the
        // tab were already showing.
        p->model().tab = tab;
        return;
    }
    toggle(tab);
}

void NotchManager::toggle(std::optional<NotchTab> tab) {
    NotchWindowController* p = primary();
    if (!p) return;
    NotchModel& m = p->model();
    // Closes when no tab is given or the given one is showing. With another tab it goes on:
    // closeAll() closes this notch too, and open() brings it back on the new tab.
    if (m.isOpen() && (!tab || *tab == m.tab())) {
        m.close();
        return;
    }
    closeAll();
    m.open(tab);
    if (m_env.tap) m_env.tap();
    // A command can open the notch while the pointer is far away. The mark keeps trackHover() from
    // closing it until the pointer has been inside once.
    m_stickyOpen = m.displayID;
}

void NotchManager::closeAll() {
    for (auto& [id, c] : m_controllers)
        c->model().close();
}

// ---- Pointer

Rect NotchManager::openRect(const NotchWindowController& c) const {
    // Uses the full open size rather than the present shape, so the area is the same while the
    // panel is still growing.
    return c.model().geometry->hanging(c.model().openSize());
}

bool NotchManager::pointerOverNotch() const {
    const Point p = m_pointer.location();
    for (const auto& [id, c] : m_controllers) {
        if (inside(c->hotRect(), p)) return true;
        if (inside(c->model().geometry->hanging(c->model().shapeSize()), p)) return true;
    }
    return false;
}

void NotchManager::installMonitors() {
    std::weak_ptr<NotchManager*> weak = m_self;
    m_followsPointer = m_pointer.start([weak](PointerEvent type, bool global) {
        auto self = weak.lock();
        if (self && *self) (*self)->handle(type, global);
    });
}

void NotchManager::handle(PointerEvent type, bool global) {
    if (paused) return;
    const Point p = m_pointer.location();
    Prefs& prefs = m_env.prefs;

    switch (type) {
    case PointerEvent::leftDown:
    case PointerEvent::rightDown: {
        m_mouseIsDown = type == PointerEvent::leftDown;
        // Remembers the drag count at the press. If it is 7 here and 8 during a later drag event,
        // content is being dragged, not just a held button.
        m_dragChangeCount = m_pointer.dragChangeCount();
        m_draggingContent = false;
        m_dragFromPanel = false;
        // A drag that begins in an open panel is marked, so that dragging an item out does not
        // close the panel on the way.
        for (auto& [id, c] : m_controllers)
            if (c->model().isOpen() && inside(openRect(*c), p)) m_dragFromPanel = true;
        // While a menu is open, a press outside the panel may be meant for the menu, so it closes
        // nothing.
        if (m_menuDepth == 0) {
            for (auto& [id, c] : m_controllers) {
                if (!c->model().isOpen() || inside(grown(openRect(*c), 2), p)) continue;
                c->model().close();
                if (m_stickyOpen == id) m_stickyOpen.reset();
            }
        }
        // A press that reaches our own windows (a banner, the open panel) never opens this way.
        if (type == PointerEvent::leftDown && global && prefs.gesture() == OpenGesture::click) {
            for (auto& [id, c] : m_controllers) {
                if (c->model().isOpen() || !inside(c->hotRect(), p)) continue;
                c->model().open();
                if (m_env.tap) m_env.tap();
                break;
            }
        }
        break;
    }
    case PointerEvent::leftUp: {
        m_mouseIsDown = false;
        // A plain click leaves the delay at 0 and schedules nothing. After a drag, only open
        // notches the pointer is now outside of are closed, with a longer or shorter wait by the
        // kind of drag.
        double delay = 0;
        if (m_dragFromPanel) {
            m_dragFromPanel = false;
            m_draggingContent = false;
            delay = closeAfterPanelDrag;
        } else if (m_draggingContent) {
            m_draggingContent = false;
            delay = closeAfterContentDrop;
        }
        if (delay > 0)
            for (auto& [id, c] : m_controllers)
                if (c->model().isOpen() && !inside(openRect(*c), p)) scheduleClose(*c, delay);
        break;
    }
    case PointerEvent::leftDragged:
        if (m_dragFromPanel) {
            m_closeWork.cancel();
            break;
        }
        if (m_mouseIsDown && !m_draggingContent && m_pointer.dragChangeCount() != m_dragChangeCount)
            m_draggingContent = true;
        // With the shelf or its opening on drag turned off, dragged content is treated like
        // ordinary movement.
        if (m_draggingContent && prefs.shelfEnabled() && prefs.shelfOpenOnDrag())
            trackDrag(p);
        else
            trackHover(p);
        break;
    case PointerEvent::moved:
        trackHover(p);
        break;
    }
}

// Runs for every movement. An open notch is kept or scheduled to close, with a margin of 6 points
// around it so that its edge does not flicker; a closed one is armed to open under the hover
// gesture.
void NotchManager::trackHover(Point p) {
    const bool hoverGesture = m_env.prefs.gesture() == OpenGesture::hover;
    for (auto& [id, c] : m_controllers) {
        NotchModel& m = c->model();
        if (m.isOpen()) {
            if (inside(grown(openRect(*c), 6), p)) {
                m_closeWork.cancel();
                // Once the pointer has arrived, the notch closes on leaving like any other.
                if (m_stickyOpen == id) m_stickyOpen.reset();
            } else if (m_stickyOpen != id) {
                scheduleClose(*c, closeAfterLeaving);
            }
            continue;
        }
        const bool in = inside(c->hotRect(), p);
        if (in != m.hovering()) m.setHovering(in && hoverGesture);
        if (!hoverGesture) continue;
        // Further movement inside does not restart the wait: the delay counts from entering, not
        // from coming to rest.
        if (in && !m_hoverWork.isPending()) {
            armHover(*c);
        } else if (!in && m_hoverWork.isPending()) {
            // The one pending opening may belong to another display. With the pointer on B's hot
            // area, the pass for A finds it outside and would cancel B's opening without this
            // check.
            bool atSome = false;
            for (auto& [otherId, other] : m_controllers)
                if (inside(other->hotRect(), p)) atSome = true;
            if (!atSome) {
                m_hoverWork.cancel();
                m_hoverWork = WorkItem();
            }
        }
    }
}

void NotchManager::armHover(NotchWindowController& c) {
    // The stored delay is raised to minHoverDelay if it is shorter.
    const double delay = std::max(m_env.prefs.hoverDelay(), minHoverDelay);
    std::weak_ptr<NotchManager*> weakManager = m_self;
    Weak weakController = c.lifetime();
    m_hoverWork = m_env.queue.after(Seconds(delay), [weakManager, weakController] {
        auto manager = weakManager.lock();
        auto controller = weakController.lock();
        if (!manager || !*manager || !controller || !*controller) return;
        NotchManager& m = **manager;
        NotchWindowController& c = **controller;
        // Emptied before the checks below, so that a later movement can arm again even when this
        // opening lapses.
        m.m_hoverWork = WorkItem();
        if (m.paused) return;
        if (!inside(c.hotRect(), m.m_pointer.location())) return;
        // A button held without dragging content (selecting text, moving a window) lets it lapse.
        if (m.m_pointer.anyButtonPressed() && !m.m_draggingContent) return;
        c.model().open();
        if (m.m_env.tap) m.m_env.tap();
    });
}

void NotchManager::trackDrag(Point p) {
    for (auto& [id, c] : m_controllers) {
        NotchModel& m = c->model();
        if (!m.isOpen()) {
            // Dragged content opens the shelf from hotZone(40) instead of the hotRect() used for
            // hovering, and without a delay.
            if (!inside(m.geometry->hotZone(40), p)) continue;
            m_closeWork.cancel();
            m.open(NotchTab::shelf);
            if (m_env.tap) m_env.tap();
        } else if (!inside(grown(openRect(*c), 30), p)) {
            scheduleClose(*c, closeAfterContentLeaves);
        } else {
            m_closeWork.cancel();
        }
    }
}

void NotchManager::scheduleClose(NotchWindowController& c, double delay) {
    // A closing already under way keeps its time, so movement outside does not put it off. Callers
    // that want the notch kept cancel m_closeWork.
    if (m_closeWork.isPending()) return;
    std::weak_ptr<NotchManager*> weakManager = m_self;
    Weak weakController = c.lifetime();
    m_closeWork = m_env.queue.after(Seconds(delay), [weakManager, weakController] {
        auto manager = weakManager.lock();
        auto controller = weakController.lock();
        if (!manager || !*manager || !controller || !*controller) return;
        NotchManager& m = **manager;
        NotchWindowController& c = **controller;
        // Emptied first, because scheduleClose() returns at once while an item is pending and the
        // retry below would be lost.
        m.m_closeWork = WorkItem();
        // A pointer that has come back within the margin keeps the notch open, even if no movement
        // event cancelled the closing.
        if (inside(grown(m.openRect(c), 6), m.m_pointer.location())) return;
        // An open menu puts the closing off rather than dropping it: it is tried again every
        // closeRetryWhileMenu until the menu is gone or the pointer is back.
        if (m.m_menuDepth > 0) {
            m.scheduleClose(c, closeRetryWhileMenu);
            return;
        }
        c.model().close();
    });
}

} // namespace vanto
