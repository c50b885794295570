#pragma once

#include "Ports/ConsentAlert.h"

namespace vanto {

// A machine that can ask nothing: every question is answered no.
class UnavailableConsentAlert final : public ConsentAlert {
public:
    bool available() const override { return false; }
    bool ask(const std::string&, const std::string&, const std::string&, const std::string&) override {
        return false;
    }
};

} // namespace vanto
