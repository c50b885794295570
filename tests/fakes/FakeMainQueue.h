#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

#include "Ports/MainQueue.h"

namespace vanto::test {

// A main queue on a virtual clock. Nothing runs until the test advances time or drains the queue;
// work runs in due order, work of the same due time in the order it was scheduled.
class FakeMainQueue final : public MainQueue {
public:
    ~FakeMainQueue() override;
    // 2026-03-02 09:00:00 UTC, a Monday, so tests have a fixed, ordinary start.
    static TimePoint defaultStart() { return TimePoint(std::chrono::seconds(1772442000)); }

    explicit FakeMainQueue(TimePoint start = defaultStart()) : m_now(start) {}

    TimePoint now() const override { return m_now; }

    void async(std::function<void()> fn) override { schedule(m_now, std::move(fn), WorkItem::make(), {}); }

    WorkItem after(Seconds delay, std::function<void()> fn) override {
        auto item = WorkItem::make();
        schedule(m_now + clampDelay(delay), std::move(fn), item, {});
        return item;
    }

    void post(std::function<void()> fn) override {
        std::lock_guard g(m_postLock);
        m_posted.push_back(std::move(fn));
    }

    // Background work runs at once on the calling thread unless the test asks to hold it.
    void background(std::function<void()> fn) override {
        if (holdBackground) {
            m_held.push_back(std::move(fn));
            return;
        }
        fn();
    }
    bool holdBackground = false;
    // Runs background work that was held. Returns how many ran.
    int runBackground() {
        int n = 0;
        while (!m_held.empty()) {
            auto fn = std::move(m_held.front());
            m_held.pop_front();
            fn();
            ++n;
        }
        return n;
    }

    // Runs everything due now, including what that work schedules for now.
    void runUntilIdle() { advanceTo(m_now); }

    void advance(Seconds s) { advanceTo(m_now + clampDelay(s)); }

    void advanceTo(TimePoint target) {
        for (;;) {
            drainPosted();
            auto it = m_queue.begin();
            if (it == m_queue.end() || it->first.first > target) break;
            Job job = std::move(it->second);
            m_now = std::max(m_now, it->first.first);
            m_queue.erase(it);
            if (job.item.isCancelled()) continue;
            if (job.period.count() > 0) {
                schedule(m_now + job.period, job.fn, job.item, job.period);
            } else {
                job.item.state()->done.store(true);
            }
            job.fn();
        }
        m_now = std::max(m_now, target);
    }

    // Work scheduled and not cancelled (repeating timers included).
    std::size_t pendingCount() const {
        std::size_t n = 0;
        for (const auto& [k, job] : m_queue)
            if (!job.item.isCancelled()) ++n;
        return n;
    }

    void setNow(TimePoint t) { m_now = t; }

protected:
    WorkItem repeating(Seconds interval, Seconds /*tolerance*/, std::function<void()> fn) override {
        auto item = WorkItem::make();
        auto period = std::max(clampDelay(interval), SystemClock::duration(std::chrono::milliseconds(1)));
        schedule(m_now + period, std::move(fn), item, period);
        return item;
    }

private:
    struct Job {
        std::function<void()> fn;
        WorkItem item;
        SystemClock::duration period{};
    };

    static SystemClock::duration clampDelay(Seconds s) {
        auto d = toDuration(s);
        return d < SystemClock::duration::zero() ? SystemClock::duration::zero() : d;
    }

    void schedule(TimePoint due, std::function<void()> fn, WorkItem item, SystemClock::duration period) {
        m_queue.emplace(std::make_pair(due, m_seq++), Job{std::move(fn), std::move(item), period});
    }

    void drainPosted() {
        std::deque<std::function<void()>> posted;
        {
            std::lock_guard g(m_postLock);
            posted.swap(m_posted);
        }
        for (auto& fn : posted)
            async(std::move(fn));
    }

    TimePoint m_now;
    std::uint64_t m_seq = 0;
    std::map<std::pair<TimePoint, std::uint64_t>, Job> m_queue;
    std::mutex m_postLock;
    std::deque<std::function<void()>> m_posted;
    std::deque<std::function<void()>> m_held;
};

} // namespace vanto::test
