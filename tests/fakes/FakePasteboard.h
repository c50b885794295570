#pragma once

#include "Ports/Pasteboard.h"

namespace vanto::test {

// A pasteboard whose contents the test sets field by field.
class FakePasteboard final : public Pasteboard {
public:
    ~FakePasteboard() override;
    bool isAvailable = true;
    std::vector<std::string> files;
    std::vector<std::string> allUrls;
    std::optional<std::string> text;
    std::optional<Bytes> png;
    std::optional<Bytes> tiff;

    // Every write, in order, each with the objects it was given.
    std::vector<std::vector<PasteboardObject>> writes;

    void clear() { *this = FakePasteboard(); }

    bool available() const override { return isAvailable; }
    std::vector<std::string> fileURLs() const override { return files; }
    std::vector<std::string> urls() const override { return allUrls; }
    std::optional<std::string> string() const override { return text; }
    std::optional<Bytes> pngData() const override { return png; }
    std::optional<Bytes> tiffData() const override { return tiff; }
    void write(const std::vector<PasteboardObject>& objects) override { writes.push_back(objects); }
};

} // namespace vanto::test
