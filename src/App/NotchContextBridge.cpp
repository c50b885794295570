/*
 * Joins the model to the notch's views in both directions. The constructor fills the context's
 * actions with calls into the app, the notch manager and the services, then subscribes to the
 * values the views show. Any change runs push(), which builds a whole new set of values and hands
 * it over in one update. The app, the notch manager and the context are held by reference and must
 * outlive the bridge.
 */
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
    // A missing picture, such as a track without artwork, becomes a null QImage, so the views need
    // no pointer check.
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
    // Without a link opener the join action is left untouched.
    if (links) a.join = [links](const CalendarEvent& e) { e.join(*links); };
    RemindersService* reminders = app.reminders.get();
    a.snooze = [reminders](const TaskItem& t, int minutes) { return reminders->snooze(t, minutes); };
    a.complete = [reminders](const TaskItem& t) { return reminders->complete(t); };
    TimerModel* timer = app.timer.get();
    // Duration and label are read when the action runs, so it repeats the latest timer, not the
    // one known at construction.
    a.timerAgain = [timer] { timer->start(timer->lastDuration, timer->lastLabel); };
    auto changed = [this](const auto&) { push(); };
    m_subscriptions += prefs.shelfEnabled.changes(changed);
    // The Shelf tab's badge.
    m_subscriptions += app.shelf->items.changes(changed);
    m_subscriptions += app.media->artwork.changes(changed);
    m_subscriptions += app.media->appIcon.changes(changed);
    m_subscriptions += app.media->isPlaying.changes(changed);
    m_subscriptions += app.media->tint.changes(changed);
    m_subscriptions += app.battery->state.changes(changed);
    // The tick republishes `now` every second while the timer runs.
    m_subscriptions += timer->now.changes(changed);
    m_subscriptions += timer->endDate.changes(changed);
    m_subscriptions += timer->pausedRemaining.changes(changed);
    m_subscriptions += timer->label.changes(changed);
    m_subscriptions += app.awake->endDate.changes(changed);
    m_subscriptions += app.awake->lidClosedActive.changes(changed);
    // Fills the context at once, so the views need not wait for a first change.
    push();
}

NotchContextBridge::~NotchContextBridge() {
    // Clears the whole set, including actions others have filled, since those made here point to
    // services that may go next.
    m_ctx.actions = {};
}

void NotchContextBridge::push() {
    // Starting from the current values keeps the fields that are not set below.
    NotchContext::Values v = m_ctx.values();
    v.shelfEnabled = m_prefs.shelfEnabled();
    v.shelfCount = static_cast<int>(m_app.shelf->items().size());
    const MediaController& media = *m_app.media;
    v.media.artwork = imageOf(media.artwork());
    v.media.appIcon = imageOf(media.appIcon());
    v.media.isPlaying = media.isPlaying();
    v.media.tint = media.tint();
    v.battery = m_app.battery->state();
    const TimerModel& t = *m_app.timer;
    // Progress and remaining time are worked out at this moment, so they move on only when a push
    // follows, as it does on each tick.
    v.timer = {t.progress(), t.remaining(), t.isRunning(), t.lastLabel, t.lastDuration};
    v.awake = {m_app.awake->lidClosedActive(), m_app.awake->endDate()};
    m_ctx.update(std::move(v));
}

} // namespace vanto
