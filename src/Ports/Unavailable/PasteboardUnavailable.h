#pragma once

#include "Ports/Pasteboard.h"

namespace vanto {

// No clipboard: nothing is ever on it, and what is written goes nowhere.
class PasteboardUnavailable final : public Pasteboard {
public:
    bool available() const override { return false; }
    std::vector<std::string> fileURLs() const override { return {}; }
    std::vector<std::string> urls() const override { return {}; }
    std::optional<std::string> string() const override { return std::nullopt; }
    std::optional<Bytes> pngData() const override { return std::nullopt; }
    std::optional<Bytes> tiffData() const override { return std::nullopt; }
    void write(const std::vector<PasteboardObject>&) override {}
};

} // namespace vanto
