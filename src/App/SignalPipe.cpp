/*
 * Carries signals from the handler to the event loop through a nonblocking pipe, one byte a
 * signal. watch() makes the pipe, then the notifier, and installs the handlers last, so a signal
 * finds a pipe to write to.
 */
#include "App/SignalPipe.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "Core/Log.h"

namespace vanto {

namespace {
int g_fds[2] = {-1, -1};

extern "C" void onSignal(int sig) {
    // The interrupted code may be about to read errno, which write() can change.
    const int saved = errno;
    unsigned char b = static_cast<unsigned char>(sig);
    [[maybe_unused]] auto n = ::write(g_fds[1], &b, 1);
    errno = saved;
}
} // namespace

SignalPipe::SignalPipe(std::function<void(int)> handler, QObject* parent)
    : QObject(parent), m_onSignal(std::move(handler)) {}

SignalPipe::~SignalPipe() = default;

bool SignalPipe::watch(std::initializer_list<int> sigs) {
    // The pipe belongs to the process, so a later watch() reuses it.
    if (g_fds[0] < 0) {
        if (::pipe2(g_fds, O_CLOEXEC | O_NONBLOCK) != 0) {
            Log::error("couldn't watch termination signals");
            return false;
        }
    }
    if (!m_notifier) {
        m_notifier = new QSocketNotifier(g_fds[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { readPending(); });
    }
    for (int s : sigs) {
        struct sigaction sa {};
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        ::sigaction(s, &sa, nullptr);
    }
    return true;
}

void SignalPipe::readPending() {
    unsigned char buf[16];
    for (;;) {
        ssize_t n = ::read(g_fds[0], buf, sizeof buf);
        // An empty pipe gives -1 instead of blocking, which ends the loop.
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i)
            if (m_onSignal) m_onSignal(buf[i]);
    }
}

} // namespace vanto
