#pragma once

#include "Ports/UrlOpener.h"

namespace vanto {

// Nothing to open links or files with: nothing is ever opened.
class UrlOpenerUnavailable final : public UrlOpener {
public:
    bool available() const override { return false; }
    bool hasApplicationFor(const std::string&) override { return false; }
    bool open(const std::string&) override { return false; }
};

} // namespace vanto
