/*
 * Records requests to run, stream or spawn a process and starts none. A successful
 * startStreaming() adds a Stream that holds the caller's callbacks; the test then takes it from
 * streams or last() and calls write() and end() to play the process's part. The callbacks run on
 * the test's own thread, before write() or end() returns.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Ports/ProcessLauncher.h"

namespace vanto::test {

// Processes that never run: the test answers the self-test, feeds stream output and ends streams.
class FakeProcessLauncher final : public ProcessLauncher {
public:
    ~FakeProcessLauncher() override;
    struct Stream {
        std::vector<std::string> args;
        std::function<void(std::string)> onOutput;
        std::function<void(int)> onExit;
        bool terminated = false;
        void write(const std::string& bytes) const { onOutput(bytes); }
        void end(int status) const { onExit(status); }
    };

    std::optional<int> testStatus = 0; // what the self-test answers; nothing = did not start
    bool failStreamStart = false;
    std::vector<std::vector<std::string>> waited;
    std::vector<std::vector<std::string>> spawned;
    std::vector<std::shared_ptr<Stream>> streams;

    std::optional<int> runAndWait(const std::string&, const std::vector<std::string>& args,
                                  Seconds) override {
        waited.push_back(args);
        return testStatus;
    }

    std::unique_ptr<Running> startStreaming(const std::string&, const std::vector<std::string>& args,
                                            std::function<void(std::string)> onOutput,
                                            std::function<void(int)> onExit, std::string& error) override {
        // A failed start adds nothing to streams, so last() still gives the earlier stream, if
        // there was one.
        if (failStreamStart) {
            error = "No such file or directory";
            return nullptr;
        }
        // Shared by the list and the returned handle, so a test can still check terminated after
        // the owner drops the handle.
        auto s = std::make_shared<Stream>(Stream{args, std::move(onOutput), std::move(onExit)});
        streams.push_back(s);
        struct R final : Running {
            std::shared_ptr<Stream> s;
            // Only sets the flag; onExit waits for the test to call end().
            void terminate() override { s->terminated = true; }
        };
        auto r = std::make_unique<R>();
        r->s = s;
        return r;
    }

    bool spawn(const std::string&, const std::vector<std::string>& args) override {
        spawned.push_back(args);
        return true;
    }

    // Needs at least one started stream, as back() on an empty vector is undefined.
    const Stream& last() const { return *streams.back(); }
};

} // namespace vanto::test
