#pragma once

#include <functional>
#include <initializer_list>

#include <QObject>

class QSocketNotifier;

namespace vanto {

// Turns termination signals into calls on the main thread: the handler only writes the signal
// number into a pipe, and the event loop reads it there.
class SignalPipe : public QObject {
public:
    explicit SignalPipe(std::function<void(int signal)> onSignal, QObject* parent = nullptr);
    ~SignalPipe() override;
    // Starts catching the signals. Returns false when the pipe could not be made.
    bool watch(std::initializer_list<int> sigs);

private:
    void readPending();
    std::function<void(int)> m_onSignal;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace vanto
