#pragma once

#include <string>
#include <vector>

#include "Ports/SingleInstance.h"

namespace vanto::test {

// A single-instance check whose answer the test chooses; it records what a secondary forwards and
// lets the test deliver messages as if from a later copy.
class FakeSingleInstance final : public SingleInstance {
public:
    bool available() const override { return role != Role::unavailable; }
    Role claim() override {
        ++claims;
        return role;
    }
    bool forward(const std::vector<std::string>& messages) override {
        forwarded.insert(forwarded.end(), messages.begin(), messages.end());
        return forwardSucceeds;
    }
    void deliver(const std::string& message) {
        if (onMessage) onMessage(message);
    }

    Role role = Role::primary;
    bool forwardSucceeds = true;
    int claims = 0;
    std::vector<std::string> forwarded;
};

} // namespace vanto::test
