#pragma once

#include <QObject>
#include <functional>

#include "Core/ListenerList.h"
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
    bool m_available = false;
    ListenerList<> m_sleep, m_wake;
};

} // namespace vanto
