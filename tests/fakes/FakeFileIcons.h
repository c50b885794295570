/*
 * Icon requests pile up in a list with their callbacks, and answerAll hands each waiting one a
 * square FakeIcon carrying the requested path and size, so a test can tell which request an image
 * belongs to.
 */
#pragma once

#include <functional>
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

// Keeps every request until the test answers it, with a recognisable icon for its path.
class FakeFileIcons final : public FileIcons {
public:
    struct Request {
        std::string path;
        int pixels;
        std::function<void(ImagePtr)> done;
    };
    std::vector<Request> requests;
    bool available() const override { return true; }
    void request(const std::string& path, int pixels, std::function<void(ImagePtr)> done) override {
        requests.push_back({path, pixels, std::move(done)});
    }
    void answerAll() {
        // The callback is emptied as it is called, so a second answerAll does not answer it again,
        // while the request stays listed.
        for (auto& r : requests)
            if (r.done) std::exchange(r.done, nullptr)(std::make_shared<FakeIcon>(r.path, r.pixels));
    }
};

} // namespace vanto::test
