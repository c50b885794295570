#include "Linux/QtMainQueue.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>

namespace vanto {

namespace {
using Steady = std::chrono::steady_clock;
// A hundred years: no wait is longer, and the monotonic clock cannot overflow adding it.
constexpr double kLongestDelay = 100.0 * 365 * 86400;

int toMsec(Seconds s) {
    const double ms = std::ceil(s.count() * 1000.0);
    if (!(ms > 0)) return 0;
    return ms > 2'000'000'000.0 ? 2'000'000'000 : static_cast<int>(ms);
}

// Qt's timers wait at most this long.
constexpr int kQtLongestWaitMs = 2'000'000'000;

Steady::time_point dueAfter(Seconds delay) {
    const double s = delay.count();
    const double wait = s > 0 ? std::min(s, kLongestDelay) : 0; // nothing for NaN and the past
    return Steady::now() + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(wait));
}
} // namespace

QtMainQueue::QtMainQueue() : m_longestWaitMs(kQtLongestWaitMs) {}

QtMainQueue::QtMainQueue(Seconds longestWait) : m_longestWaitMs(std::max(1, toMsec(longestWait))) {}

QtMainQueue::~QtMainQueue() {
    shutdown();
}

void QtMainQueue::shutdown(Seconds limit) {
    {
        std::lock_guard g(m_gate->lock);
        m_gate->open = false;
    }
    m_pool.waitForDone(toMsec(limit));
}

TimePoint QtMainQueue::now() const {
    return SystemClock::now();
}

void QtMainQueue::async(std::function<void()> fn) {
    QMetaObject::invokeMethod(&m_context, std::move(fn), Qt::QueuedConnection);
}

WorkItem QtMainQueue::after(Seconds delay, std::function<void()> fn) {
    WorkItem item = WorkItem::make();
    auto state = item.state();
    auto* timer = new QTimer(&m_context);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    // Keep-awake and the timer allow delays far beyond what one Qt timer waits: the wait goes on
    // in steps until the due time, on the monotonic clock.
    const auto due = dueAfter(delay);
    const int longest = m_longestWaitMs;
    auto startStep = [timer, due, longest] {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - Steady::now()).count();
        timer->start(int(std::clamp<long long>(left, 0, longest)));
    };
    QObject::connect(timer, &QTimer::timeout, timer, [timer, state, due, startStep, fn = std::move(fn)] {
        if (!state->cancelled.load() && Steady::now() < due) return startStep();
        timer->deleteLater();
        if (state->cancelled.load()) return;
        state->done.store(true);
        fn();
    });
    startStep();
    return item;
}

WorkItem QtMainQueue::repeating(Seconds interval, Seconds tolerance, std::function<void()> fn) {
    WorkItem item = WorkItem::make();
    auto state = item.state();
    auto* timer = new QTimer(&m_context);
    timer->setTimerType(tolerance.count() > 0 ? Qt::CoarseTimer : Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, state, fn = std::move(fn)] {
        if (state->cancelled.load()) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        fn();
    });
    timer->start(std::max(1, toMsec(interval)));
    return item;
}

void QtMainQueue::post(std::function<void()> fn) {
    // invokeMethod on an object of the main thread is safe from any thread and queues there; the
    // gate keeps work from running once the queue has shut down.
    std::lock_guard g(m_gate->lock);
    if (!m_gate->open) return;
    QMetaObject::invokeMethod(
        &m_context,
        [gate = m_gate, fn = std::move(fn)] {
            {
                std::lock_guard g2(gate->lock);
                if (!gate->open) return;
            }
            fn();
        },
        Qt::QueuedConnection);
}

void QtMainQueue::background(std::function<void()> fn) {
    {
        std::lock_guard g(m_gate->lock);
        if (!m_gate->open) return;
    }
    m_pool.start(std::move(fn));
}

} // namespace vanto
