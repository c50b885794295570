/*
 * Answers a consent question at once with the preset answer and keeps the texts of the latest one
 * for the test to check.
 */
#pragma once

#include <string>

#include "Ports/ConsentAlert.h"

namespace vanto::test {

class FakeConsentAlert final : public ConsentAlert {
public:
    ~FakeConsentAlert() override;
    bool available() const override { return true; }
    bool ask(const std::string& m, const std::string& info, const std::string& confirm,
             const std::string& cancelTitle) override {
        ++asked;
        message = m;
        informative = info;
        // The confirm title comes first: "Allow" and "Cancel" give "Allow|Cancel".
        buttons = confirm + "|" + cancelTitle;
        return answer;
    }
    bool answer = true;
    int asked = 0;
    std::string message, informative, buttons;
};

} // namespace vanto::test
