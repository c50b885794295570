#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Ports/FileIcons.h"

namespace vanto::test {

class FakeIcon final : public Image {
public:
    explicit FakeIcon(std::string path, int px) : path(std::move(path)), px(px) {}
    int pixelWidth() const override { return px; }
    int pixelHeight() const override { return px; }
    std::string path;
    int px;
};

// Makes a recognisable icon for every path and counts what it was asked.
class FakeFileIcons final : public FileIcons {
public:
    std::vector<std::string> asked;
    bool available() const override { return true; }
    ImagePtr icon(const std::string& path, int pixels) override {
        asked.push_back(path);
        return std::make_shared<FakeIcon>(path, pixels);
    }
};

} // namespace vanto::test
