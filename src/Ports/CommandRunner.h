#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vanto {

// Runs a system program with an argument list (never through a shell) and waits for it to end.
// Failure: run() returns nothing when the program could not be started at all (missing, not
// executable); a program that crashed or was killed reports a non-zero status.
class CommandRunner {
public:
    virtual ~CommandRunner() = default;

    virtual bool available() const = 0;
    // Blocks until the program exits; its output is discarded. Returns the exit status.
    virtual std::optional<int> run(const std::string& program, const std::vector<std::string>& args) = 0;
};

} // namespace vanto
