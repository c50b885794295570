/*
 * Runs jobs in order on MainQueue's background work without a thread of its own: async() starts a
 * drain only when none is under way, and the drain goes on until no job is left.
 */
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "Ports/MainQueue.h"

namespace vanto {

// Work off the main thread, one piece at a time, in the order submitted.
class SerialQueue {
public:
    explicit SerialQueue(MainQueue& queue) : m_queue(queue), m_state(std::make_shared<State>()) {}

    void async(std::function<void()> fn) {
        bool start = false;
        {
            std::lock_guard g(m_state->lock);
            m_state->jobs.push_back(std::move(fn));
            if (!m_state->draining) m_state->draining = start = true;
        }
        if (start) m_queue.background([state = m_state] { drain(*state); });
    }

private:
    struct State {
        std::mutex lock;
        std::deque<std::function<void()>> jobs;
        bool draining = false;
    };
    static void drain(State& s) {
        for (;;) {
            std::function<void()> job;
            {
                std::lock_guard g(s.lock);
                // Checked and cleared under one lock, so a job added now is either seen here or
                // starts a new drain.
                if (s.jobs.empty()) {
                    s.draining = false;
                    return;
                }
                job = std::move(s.jobs.front());
                s.jobs.pop_front();
            }
            // Runs unlocked, so a job may itself call async().
            job();
        }
    }
    MainQueue& m_queue;
    std::shared_ptr<State> m_state;
};

} // namespace vanto
