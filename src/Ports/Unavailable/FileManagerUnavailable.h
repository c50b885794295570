#pragma once

#include "Ports/FileManager.h"

namespace vanto {

// Where a machine has no file manager: nothing is shown and it says so.
class FileManagerUnavailable final : public FileManager {
public:
    bool available() const override { return false; }
    void showItems(const std::vector<std::string>&) override {}
    void openHome() override {}
};

} // namespace vanto
