#pragma once

#include <string>
#include <vector>

#include "Ports/UrlOpener.h"

namespace vanto::test {

// Records the links it is asked to open; no scheme has an application of its own.
class FakeUrlOpener final : public UrlOpener {
public:
    std::vector<std::string> opened;
    bool available() const override { return true; }
    bool hasApplicationFor(const std::string&) override { return false; }
    bool open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

} // namespace vanto::test
