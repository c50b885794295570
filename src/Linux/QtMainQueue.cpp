#include "Linux/QtMainQueue.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <cmath>

namespace vanto {

namespace {
int toMsec(Seconds s) {
    const double ms = std::ceil(s.count() * 1000.0);
    if (!(ms > 0)) return 0;
    return ms > 2'000'000'000.0 ? 2'000'000'000 : static_cast<int>(ms);
}
} // namespace

QtMainQueue::QtMainQueue() = default;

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
    QObject::connect(timer, &QTimer::timeout, timer, [timer, state, fn = std::move(fn)] {
        timer->deleteLater();
        if (state->cancelled.load()) return;
        state->done.store(true);
        fn();
    });
    timer->start(toMsec(delay));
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
