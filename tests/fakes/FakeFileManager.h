/*
 * Records each showItems call as its own list and counts openHome calls, so one call with two
 * files differs from two calls.
 */
#pragma once

#include <string>
#include <vector>

#include "Ports/FileManager.h"

namespace vanto::test {

class FakeFileManager final : public FileManager {
public:
    std::vector<std::vector<std::string>> shown;
    int homes = 0;
    bool available() const override { return true; }
    void showItems(const std::vector<std::string>& fileURLs) override { shown.push_back(fileURLs); }
    void openHome() override { ++homes; }
};

} // namespace vanto::test
