/*
 * Every message passes through raw(), which under one mutex turns line breaks into spaces and
 * gives the line to the installed sink or, without one, to standard error.
 */
#include "Core/Log.h"

#include <cstdio>
#include <mutex>

namespace vanto::Log {

namespace {
std::mutex& lock() {
    static std::mutex m;
    return m;
}
Sink& sink() {
    static Sink s;
    return s;
}
} // namespace

void raw(const std::string& line) {
    std::lock_guard guard(lock());
    // Newlines inside a message would forge extra log lines.
    std::string clean = line;
    for (char& c : clean)
        if (c == '\n' || c == '\r') c = ' ';
    if (sink()) {
        // The lock is still held here, so a sink that logs or calls setSink() would deadlock.
        sink()(clean);
        return;
    }
    std::fprintf(stderr, "%s\n", clean.c_str());
    std::fflush(stderr);
}

void error(const std::string& message) {
    raw("Tessaryl: " + message);
}

Sink setSink(Sink s) {
    std::lock_guard guard(lock());
    Sink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

} // namespace vanto::Log
