#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Ports/MainQueue.h"

namespace vanto {

// Child processes, started from an executable path and an argument list: never through a shell.
// Failure: a program that cannot be started gives nothing / false / an error text.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;

    // A program running with its standard output read by us. Once the handle is destroyed no
    // callback of it runs any more (the program itself is not stopped by that).
    class Running {
    public:
        virtual ~Running() = default;
        // Asks it to end (SIGTERM). Its end is still reported.
        virtual void terminate() = 0;
    };

    // Runs to its end, both outputs discarded, and answers its exit status; a program still running
    // at the time-out is terminated and gives nothing, as does one that cannot start. Blocks: call it
    // off the main thread.
    virtual std::optional<int> runAndWait(const std::string& program, const std::vector<std::string>& args,
                                          Seconds timeout) = 0;

    // Starts with standard output piped to `onOutput` (called with each piece read, on a reader
    // thread) and standard error discarded; `onExit` follows on that thread with the exit status
    // (the signal number for a program ended by a signal). Nothing is called when the start fails:
    // the error text says why.
    virtual std::unique_ptr<Running> startStreaming(const std::string& program,
                                                    const std::vector<std::string>& args,
                                                    std::function<void(std::string bytes)> onOutput,
                                                    std::function<void(int status)> onExit,
                                                    std::string& error) = 0;

    // Starts it and lets it run on its own, outputs discarded. False when it could not start.
    virtual bool spawn(const std::string& program, const std::vector<std::string>& args) = 0;
};

} // namespace vanto
