#pragma once

#include <string>
#include <vector>

#include "Ports/Thumbnailer.h"

namespace vanto::test {

// Records each request and keeps its completion until the test answers it.
class FakeThumbnailer final : public Thumbnailer {
public:
    struct Request {
        std::string path;
        int pixels;
        std::function<void(ImagePtr)> done;
    };
    std::vector<Request> requests;
    double scale = 2;

    bool available() const override { return true; }
    double backingScale() const override { return scale; }
    void request(const std::string& path, int pixels, std::function<void(ImagePtr)> done) override {
        requests.push_back({path, pixels, std::move(done)});
    }
};

} // namespace vanto::test
