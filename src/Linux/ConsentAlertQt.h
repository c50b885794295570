#pragma once

#include "Ports/ConsentAlert.h"

namespace vanto {

// A modal message box, brought in front of every other window.
class ConsentAlertQt final : public ConsentAlert {
public:
    bool available() const override;
    bool ask(const std::string& message, const std::string& informative, const std::string& confirm,
             const std::string& cancel) override;
};

} // namespace vanto
