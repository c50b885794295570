#pragma once

#include <string>
#include <vector>

#include "Ports/LoginItem.h"

namespace vanto::test {

// A login item in memory that can refuse changes; records every change asked for.
class FakeLoginItem final : public LoginItem {
public:
    bool isRegistered() override { return registered; }
    bool setRegistered(bool on, std::string& error) override {
        calls.push_back(on);
        if (refuse) {
            error = "refused";
            return false;
        }
        registered = on;
        return true;
    }

    bool registered = false;
    bool refuse = false;
    std::vector<bool> calls;
};

} // namespace vanto::test
