#pragma once

#include "Linux/ProcessPosix.h"
#include "Ports/CommandRunner.h"

namespace vanto {

// Runs system programs and waits for them: an argument list, no shell, output discarded.
class CommandRunnerProcess final : public CommandRunner {
public:
    bool available() const override { return true; }
    std::optional<int> run(const std::string& program, const std::vector<std::string>& args) override {
        return m_processes.runToEnd(program, args);
    }

private:
    ProcessPosix m_processes;
};

} // namespace vanto
