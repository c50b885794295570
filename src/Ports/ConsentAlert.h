#pragma once

#include <string>

namespace vanto {

// A modal question to the user in front of every other window.
// Failure: where no alert can be shown, ask() answers false, as a refusal.
class ConsentAlert {
public:
    virtual ~ConsentAlert() = default;

    virtual bool available() const = 0;
    // Blocks until the user answers; true only for the confirming button.
    virtual bool ask(const std::string& message, const std::string& informative, const std::string& confirm,
                     const std::string& cancel) = 0;
};

} // namespace vanto
