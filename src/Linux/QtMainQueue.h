#pragma once

#include <QObject>
#include <QThreadPool>
#include <memory>
#include <mutex>

#include "Ports/MainQueue.h"

namespace vanto {

// The main queue on Qt's event loop. Construct on the main thread after the application object.
class QtMainQueue final : public MainQueue {
public:
    QtMainQueue();
    // longestWait: the longest a single Qt timer is asked to wait (Qt's own limit is about 24 days);
    // a longer delay is waited out in steps of it. Tests make it short.
    explicit QtMainQueue(Seconds longestWait);
    ~QtMainQueue() override;

    TimePoint now() const override;
    void async(std::function<void()> fn) override;
    WorkItem after(Seconds delay, std::function<void()> fn) override;
    void post(std::function<void()> fn) override;
    void background(std::function<void()> fn) override;

    // Waits (at most `limit`) for background work to end and drops whatever it posts afterwards,
    // so nothing runs against objects that are being torn down. Call before the model goes.
    void shutdown(Seconds limit = Seconds(3));

protected:
    WorkItem repeating(Seconds interval, Seconds tolerance, std::function<void()> fn) override;

private:
    // Shared with posted work, which may come from threads that outlive a turn of the loop.
    struct Gate {
        std::mutex lock;
        bool open = true;
    };
    int m_longestWaitMs;
    QObject m_context;
    std::shared_ptr<Gate> m_gate = std::make_shared<Gate>();
    QThreadPool m_pool;
};

} // namespace vanto
