#pragma once

#include "Ports/CommandRunner.h"

namespace vanto {

// A machine that runs no command: every run fails and says so.
class UnavailableCommandRunner final : public CommandRunner {
public:
    bool available() const override { return false; }
    std::optional<int> run(const std::string&, const std::vector<std::string>&) override {
        return std::nullopt;
    }
};

} // namespace vanto
