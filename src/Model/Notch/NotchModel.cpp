#include "Model/Notch/NotchModel.h"

#include <algorithm>

#include "Model/Shell/Prefs.h"
#include "Ports/MainQueue.h"

namespace vanto {

NotchModel::NotchModel(std::uint32_t displayID, NotchGeometry g, NotchEnvironment& env)
    : displayID(displayID), geometry(g), m_env(env), m_self(std::make_shared<NotchModel*>(this)) {
    Prefs& prefs = env.prefs;
    auto recomputeLater = [this](const auto&) { later([](NotchModel& m) { m.recompute(); }); };
    m_subscriptions += env.moment.sink(recomputeLater);
    m_subscriptions += env.live.sink(recomputeLater);
    // Each of these changes the open panel's width.
    m_subscriptions += prefs.widgets.sink(recomputeLater);
    m_subscriptions += prefs.widgetSizes.sink(recomputeLater);
    m_subscriptions += prefs.aiTools.sink(recomputeLater);
    m_subscriptions += prefs.hiddenClaudeAccounts.sink(recomputeLater);
    if (env.observeRowWidth) m_subscriptions += env.observeRowWidth([recomputeLater] { recomputeLater(0); });
    m_subscriptions += prefs.shelfEnabled.sink([this](bool) {
        later([](NotchModel& m) {
            if (m.tab() == NotchTab::shelf && !m.m_env.prefs.shelfEnabled()) m.tab = NotchTab::home;
        });
    });
    recompute();
}

NotchModel::~NotchModel() {
    *m_self = nullptr;
}

// Deliveries run on a later turn of the main queue, when the setting or hub holds its new value, and
// do nothing once the model is gone.
void NotchModel::later(std::function<void(NotchModel&)> fn) {
    std::weak_ptr<NotchModel*> weak = m_self;
    m_env.queue.async([weak, fn = std::move(fn)] {
        auto self = weak.lock();
        if (self && *self) fn(**self);
    });
}

void NotchModel::open(std::optional<NotchTab> newTab) {
    if (newTab) tab = *newTab;
    if (isOpen()) return;
    isOpen = true;
    hovering = false;
    if (m_env.dismissMoment) m_env.dismissMoment();
    recompute();
}

void NotchModel::close() {
    if (!isOpen()) return;
    isOpen = false;
    dropTargeted = false;
    recompute();
}

void NotchModel::setGeometry(const NotchGeometry& g) {
    geometry = g;
    recompute();
}

void NotchModel::setHovering(bool value) {
    if (hovering() == value) return;
    hovering = value;
    recompute();
}

void NotchModel::recompute() {
    NotchMode next;
    if (isOpen()) {
        next = NotchMode::open();
    } else if (const auto& m = m_env.moment(); m) {
        next = m->isLevel() ? NotchMode::hud(*m) : NotchMode::banner(*m);
    } else if (m_env.live() != Live::none) {
        next = NotchMode::liveActivity(m_env.live());
    }
    mode.setIfChanged(next);
    shapeSize.setIfChanged(sizeFor(mode()));
}

Size NotchModel::sizeFor(const NotchMode& m) const {
    const Rect& n = geometry->notch;
    const double w = n.width, h = n.height;
    const bool hover = hovering();
    switch (m.kind) {
    case NotchMode::Kind::hud:
        return geometry->compactSize(74);
    case NotchMode::Kind::banner:
        return Size{std::max(400.0, w + 190), h + 50};
    case NotchMode::Kind::closed:
        return hover ? Size{w + 12, h + 3} : Size{w, h};
    case NotchMode::Kind::open:
        return openSize();
    case NotchMode::Kind::live: {
        double side = 0;
        switch (m.live) {
        case Live::media:
            side = h + 8;
            break;
        case Live::timer:
            side = 58;
            break;
        case Live::charging:
            side = 50;
            break;
        case Live::awake:
            side = 54;
            break;
        case Live::none:
            break;
        }
        return geometry->compactSize(side + (hover ? 4 : 0));
    }
    }
    return Size{w, h};
}

Size NotchModel::openSize() const {
    const double content = m_env.contentWidth ? m_env.contentWidth(m_env.prefs.widgets()) : 300;
    const double width = std::max(560.0, std::min(780.0, content + 36));
    const double height = geometry->notch.height + 178;
    return geometry->openSize(Size{width, height});
}

double NotchModel::earRadius() const {
    const auto k = mode->kind;
    return k == NotchMode::Kind::open || k == NotchMode::Kind::banner ? 14 : 6;
}

double NotchModel::bottomRadius() const {
    switch (mode->kind) {
    case NotchMode::Kind::banner:
        return 20;
    case NotchMode::Kind::open:
        return 26;
    default:
        return std::min(12.0, geometry->notch.height / 2.4);
    }
}

} // namespace vanto
