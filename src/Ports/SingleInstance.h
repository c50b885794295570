#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vanto {

// Keeps the application to one running copy per user and carries a later copy's requests ("reopen",
// or the URLs it was opened with) to the running one.
class SingleInstance {
public:
    enum class Role {
        primary,    // this is the running copy; requests from later copies arrive through onMessage
        secondary,  // another copy runs; forward() hands it this copy's requests
        unavailable // the check cannot be made (no private folder for it); the copy runs on its own
    };

    virtual ~SingleInstance() = default;

    // Whether the check can be made at all. When it cannot, claim() answers `unavailable` and the
    // reason has been logged.
    virtual bool available() const = 0;
    // Decides this copy's role; the first answer holds for the life of the process.
    virtual Role claim() = 0;
    // From a secondary copy: delivers the messages, in order, to the running copy. False when it
    // could not be reached or did not take them (logged).
    virtual bool forward(const std::vector<std::string>& messages) = 0;

    // In the primary copy: each message from a later copy, on the main thread.
    std::function<void(const std::string& message)> onMessage;
};

} // namespace vanto
