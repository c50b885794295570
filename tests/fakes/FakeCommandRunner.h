/*
 * Stands in for running programs: run starts no process, but stores the program and its arguments
 * and then lets the test's respond choose the result.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Ports/CommandRunner.h"

namespace vanto::test {

// Records every run; the answer comes from respond (status 0 when unset).
class FakeCommandRunner final : public CommandRunner {
public:
    ~FakeCommandRunner() override;
    struct Call {
        std::string program;
        std::vector<std::string> args;
        // Program "a" with arguments "b" and "c" gives "a b c". Nothing is quoted, so an argument
        // holding a space reads like two.
        std::string joined() const {
            std::string s = program;
            for (auto& a : args)
                s += " " + a;
            return s;
        }
    };

    bool available() const override { return true; }
    std::optional<int> run(const std::string& program, const std::vector<std::string>& args) override {
        calls.push_back({program, args});
        return respond ? respond(calls.back()) : std::optional<int>(0);
    }

    std::vector<Call> calls;
    std::function<std::optional<int>(const Call&)> respond;
};

} // namespace vanto::test
