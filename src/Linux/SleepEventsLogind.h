#pragma once

#include <QObject>
#include <functional>
#include <map>

#include "Ports/SleepEvents.h"

namespace vanto {

// Sleep and wake from logind's PrepareForSleep signal on the system bus.
class SleepEventsLogind final : public QObject, public SleepEvents {
    Q_OBJECT
public:
    SleepEventsLogind();
    bool available() const override { return m_available; }
    Subscription onWillSleep(std::function<void()> fn) override;
    Subscription onDidWake(std::function<void()> fn) override;

private Q_SLOTS:
    void prepareForSleep(bool sleeping);

private:
    Subscription add(std::map<int, std::function<void()>>& list, std::function<void()> fn);
    bool m_available = false;
    int m_next = 0;
    std::map<int, std::function<void()>> m_sleep, m_wake;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace vanto
