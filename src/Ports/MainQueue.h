#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace vanto {

using SystemClock = std::chrono::system_clock;
using TimePoint = SystemClock::time_point;
using Seconds = std::chrono::duration<double>;

// Converts a count of seconds into the clock's duration, saturating instead of overflowing.
SystemClock::duration toDuration(Seconds s);

// A cancellable piece of work on the main queue: a delayed call or a repeating timer.
// Copies share the same work; cancelling any copy cancels it. Dropping every copy does not cancel.
class WorkItem {
public:
    WorkItem() = default;
    void cancel() const {
        if (m_state) m_state->cancelled.store(true);
    }
    bool isCancelled() const { return !m_state || m_state->cancelled.load(); }
    bool isPending() const { return m_state && !m_state->cancelled.load() && !m_state->done.load(); }

    struct State {
        std::atomic<bool> cancelled{false};
        std::atomic<bool> done{false};
    };
    static WorkItem make() {
        WorkItem w;
        w.m_state = std::make_shared<State>();
        return w;
    }
    const std::shared_ptr<State>& state() const { return m_state; }

private:
    std::shared_ptr<State> m_state;
};

// The main thread's queue and the one clock of the model. Every model object lives on the main
// thread; work from other threads comes back through post(). Never fails.
class MainQueue {
public:
    virtual ~MainQueue() = default;

    // The current time. The model asks nothing else for the time.
    virtual TimePoint now() const = 0;

    // Runs on the next turn of the main queue.
    virtual void async(std::function<void()> fn) = 0;
    // Runs once after the delay unless cancelled first.
    virtual WorkItem after(Seconds delay, std::function<void()> fn) = 0;
    // Runs every interval until cancelled. The tolerance lets the system batch wake-ups.
    WorkItem every(Seconds interval, std::function<void()> fn, Seconds tolerance = Seconds(0)) {
        return repeating(interval, tolerance, std::move(fn));
    }

    // Safe from any thread: runs fn on the main queue.
    virtual void post(std::function<void()> fn) = 0;
    // Runs fn on a utility-priority background thread.
    virtual void background(std::function<void()> fn) = 0;

protected:
    virtual WorkItem repeating(Seconds interval, Seconds tolerance, std::function<void()> fn) = 0;
};

} // namespace vanto
