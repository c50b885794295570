#pragma once

#include <QObject>

#include "Platform/MainQueue.h"

namespace vanto {

// The main queue on Qt's event loop. Construct on the main thread after the application object.
class QtMainQueue final : public MainQueue {
public:
    QtMainQueue();
    ~QtMainQueue() override;

    TimePoint now() const override;
    void async(std::function<void()> fn) override;
    WorkItem after(Seconds delay, std::function<void()> fn) override;
    void post(std::function<void()> fn) override;
    void background(std::function<void()> fn) override;

protected:
    WorkItem repeating(Seconds interval, Seconds tolerance, std::function<void()> fn) override;

private:
    QObject m_context;
};

} // namespace vanto
