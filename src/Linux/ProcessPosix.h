#pragma once

#include "Ports/ProcessLauncher.h"

namespace vanto {

// Child processes through posix_spawn: arguments go to the program as they are, never to a shell.
// A program named without a folder is looked for on PATH. Every child process of the application is
// started here.
class ProcessPosix final : public ProcessLauncher {
public:
    std::optional<int> runAndWait(const std::string& program, const std::vector<std::string>& args,
                                  Seconds timeout) override;
    std::unique_ptr<Running> startStreaming(const std::string& program, const std::vector<std::string>& args,
                                            std::function<void(std::string bytes)> onOutput,
                                            std::function<void(int status)> onExit,
                                            std::string& error) override;
    bool spawn(const std::string& program, const std::vector<std::string>& args) override;

    // Runs to its end however long it takes (an administrator prompt waits for the user), both
    // outputs discarded; nothing when it cannot start. Blocks.
    std::optional<int> runToEnd(const std::string& program, const std::vector<std::string>& args);
};

} // namespace vanto
