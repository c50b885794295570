#pragma once

#include "Ports/Thumbnailer.h"

namespace vanto {

// Where a machine makes no pictures of files: every request is answered with none.
class ThumbnailerUnavailable final : public Thumbnailer {
public:
    bool available() const override { return false; }
    double backingScale() const override { return 2; }
    void request(const std::string&, int, std::function<void(ImagePtr)> done) override { done(nullptr); }
};

} // namespace vanto
