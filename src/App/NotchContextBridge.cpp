#include "App/NotchContextBridge.h"

#include <QCoreApplication>

#include "Linux/QtImage.h"
#include "Model/Notch/NotchManager.h"
#include "Model/Services/BatteryMonitor.h"
#include "Model/Services/KeepAwake.h"
#include "Model/Services/MediaController.h"
#include "Model/Services/RemindersService.h"
#include "Model/Services/ShelfModel.h"
#include "Model/Services/TimerModel.h"
#include "Model/Shell/AppModel.h"
#include "Model/Shell/Prefs.h"
#include "UI/Notch/NotchContext.h"

namespace vanto {

namespace {
QImage imageOf(const ImagePtr& p) {
    const QImage* q = QtImage::of(p);
    return q ? *q : QImage();
}
} // namespace

NotchContextBridge::NotchContextBridge(NotchContext& ctx, AppModel& app, Prefs& prefs, NotchManager& notch,
                                       UrlOpener* links)
    : m_ctx(ctx), m_app(app), m_prefs(prefs) {
    auto& a = ctx.actions;
    a.dismissMoment = [&app] { app.dismissMoment(); };
    a.openHome = [&notch] { notch.open(NotchTab::home); };
    a.isPaused = [&notch] { return notch.paused; };
    a.quit = [] { QCoreApplication::quit(); };
    if (links) a.join = [links](const CalendarEvent& e) { e.join(*links); };
    if (app.reminders) {
        RemindersService* reminders = app.reminders.get();
        a.snooze = [reminders](const TaskItem& t, int minutes) { return reminders->snooze(t, minutes); };
        a.complete = [reminders](const TaskItem& t) { return reminders->complete(t); };
    }
    if (app.timer) {
        TimerModel* timer = app.timer.get();
        a.timerAgain = [timer] { timer->start(timer->lastDuration, timer->lastLabel); };
    }
    auto changed = [this](const auto&) { push(); };
    m_subscriptions += prefs.shelfEnabled.changes(changed);
    // The Shelf tab's badge.
    m_subscriptions += app.shelf->items.changes(changed);
    if (app.media) {
        m_subscriptions += app.media->artwork.changes(changed);
        m_subscriptions += app.media->appIcon.changes(changed);
        m_subscriptions += app.media->isPlaying.changes(changed);
        m_subscriptions += app.media->tint.changes(changed);
    }
    if (app.battery) m_subscriptions += app.battery->state.changes(changed);
    if (app.timer) {
        // The tick republishes `now` every second while the timer runs.
        m_subscriptions += app.timer->now.changes(changed);
        m_subscriptions += app.timer->endDate.changes(changed);
        m_subscriptions += app.timer->pausedRemaining.changes(changed);
        m_subscriptions += app.timer->label.changes(changed);
    }
    if (app.awake) {
        m_subscriptions += app.awake->endDate.changes(changed);
        m_subscriptions += app.awake->lidClosedActive.changes(changed);
    }
    push();
}

NotchContextBridge::~NotchContextBridge() {
    m_ctx.actions = {};
}

void NotchContextBridge::push() {
    NotchContext::Values v = m_ctx.values();
    v.shelfEnabled = m_prefs.shelfEnabled();
    v.shelfCount = static_cast<int>(m_app.shelf->items().size());
    if (m_app.media) {
        v.media.artwork = imageOf(m_app.media->artwork());
        v.media.appIcon = imageOf(m_app.media->appIcon());
        v.media.isPlaying = m_app.media->isPlaying();
        v.media.tint = m_app.media->tint();
    }
    if (m_app.battery) v.battery = m_app.battery->state();
    if (m_app.timer) {
        const TimerModel& t = *m_app.timer;
        v.timer = {t.progress(), t.remaining(), t.isRunning(), t.lastLabel, t.lastDuration};
    }
    if (m_app.awake) v.awake = {m_app.awake->lidClosedActive(), m_app.awake->endDate()};
    m_ctx.update(std::move(v));
}

} // namespace vanto
