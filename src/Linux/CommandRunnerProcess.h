#pragma once

#include "Ports/CommandRunner.h"

namespace vanto {

// Runs programs with QProcess: an argument list, no shell, output discarded.
class CommandRunnerProcess final : public CommandRunner {
public:
    bool available() const override { return true; }
    std::optional<int> run(const std::string& program, const std::vector<std::string>& args) override;
};

} // namespace vanto
