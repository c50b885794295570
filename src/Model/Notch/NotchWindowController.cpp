#include "Model/Notch/NotchWindowController.h"

#include <algorithm>
#include <cmath>

#include "Model/Shell/Prefs.h"

namespace vanto {

unsigned panelCollectionBehavior(bool hideInFullScreen) {
    return hideInFullScreen ? 0x51u : 0x151u;
}

NotchWindowController::NotchWindowController(ScreenDesc screen, const NotchGeometry& geometry,
                                             std::uint32_t displayID, NotchEnvironment& env,
                                             const PanelFactory& makePanel)
    : m_env(env), m_screen(std::move(screen)), m_self(std::make_shared<NotchWindowController*>(this)) {
    m_model = std::make_unique<NotchModel>(displayID, geometry, env);
    m_panel = makePanel(*m_model);
    m_panel->setCollectionBehavior(panelCollectionBehavior(env.prefs.hideInFullScreen()));
    m_panel->setIgnoresMouseEvents(true);

    NotchModel* model = m_model.get();
    m_panel->onPaste = [weak = std::weak_ptr<NotchWindowController*>(m_self), model, &env]() -> bool {
        auto self = weak.lock();
        if (!self || !*self) return false;
        if (model->mode->kind != NotchMode::Kind::open || model->tab() != NotchTab::shelf) return false;
        if (env.pasteToShelf) env.pasteToShelf();
        return true;
    };

    m_subscriptions += m_model->shapeSize.sink(
        [this](const Size& s) { later([s](NotchWindowController& c) { c.fit(s, false); }); });
    m_subscriptions += m_model->mode.sink(
        [this](const NotchMode& m) { later([m](NotchWindowController& c) { c.modeChanged(m); }); });
    m_subscriptions += m_model->tab.sink([this](NotchTab) {
        later([](NotchWindowController& c) { c.later([](NotchWindowController& c2) { c2.keyForShelf(); }); });
    });

    fit(m_model->shapeSize(), true);
    m_panel->orderFront();
}

NotchWindowController::~NotchWindowController() {
    *m_self = nullptr;
    m_shrinkWork.cancel();
    m_subscriptions.clear();
}

void NotchWindowController::later(std::function<void(NotchWindowController&)> fn) {
    std::weak_ptr<NotchWindowController*> weak = m_self;
    m_env.queue.async([weak, fn = std::move(fn)] {
        auto self = weak.lock();
        if (self && *self) fn(**self);
    });
}

Rect NotchWindowController::frameFor(Size size) const {
    const NotchGeometry& g = m_model->geometry();
    const double w = std::round(size.width + 28 + 52);
    const double h = std::round(size.height + 26);
    const double x = std::round(g.notch.midX() - 0.5 * (size.width + 80));
    return Rect{x, g.screen.maxY() - (size.height + 26), w, h};
}

void NotchWindowController::fit(Size size, bool immediately) {
    const bool grows = size.width > m_envelope.width || size.height > m_envelope.height;
    if (grows || immediately) {
        m_shrinkWork.cancel();
        m_envelope = immediately ? size
                                 : Size{std::max(m_envelope.width, size.width),
                                        std::max(m_envelope.height, size.height)};
        m_panel->setFrame(frameFor(m_envelope));
        return;
    }
    m_shrinkWork.cancel();
    std::weak_ptr<NotchWindowController*> weak = m_self;
    m_shrinkWork = m_env.queue.after(Seconds(shrinkDelay), [weak] {
        auto self = weak.lock();
        if (!self || !*self) return;
        NotchWindowController& c = **self;
        c.m_envelope = c.m_model->shapeSize();
        c.m_panel->setFrame(c.frameFor(c.m_envelope));
    });
}

void NotchWindowController::modeChanged(const NotchMode& mode) {
    const bool takesClicks = mode.kind == NotchMode::Kind::banner || mode.kind == NotchMode::Kind::open;
    m_panel->setIgnoresMouseEvents(!takesClicks);
    if (mode.kind == NotchMode::Kind::open) {
        m_panel->setAllowsKey(true);
        keyForShelf();
    } else {
        m_panel->setAllowsKey(false);
        if (m_panel->isKey()) m_panel->resignKey();
    }
}

void NotchWindowController::keyForShelf() {
    if (m_model->mode->kind != NotchMode::Kind::open || m_model->tab() != NotchTab::shelf ||
        !m_env.prefs.shelfEnabled())
        return;
    m_panel->setAllowsKey(true);
    if (!m_panel->isKey()) m_panel->makeKey();
}

Rect NotchWindowController::hotRect() const {
    const NotchGeometry& g = m_model->geometry();
    Rect zone = g.hotZone(8);
    const auto k = m_model->mode->kind;
    if (k == NotchMode::Kind::live || k == NotchMode::Kind::hud) {
        Rect s = g.hanging(m_model->shapeSize());
        s = Rect{s.x - 2, s.y - 2, s.width + 4, s.height + 4};
        const double x0 = std::min(zone.minX(), s.minX()), y0 = std::min(zone.minY(), s.minY());
        const double x1 = std::max(zone.maxX(), s.maxX()), y1 = std::max(zone.maxY(), s.maxY());
        zone = Rect{x0, y0, x1 - x0, y1 - y0};
    }
    return zone;
}

} // namespace vanto
