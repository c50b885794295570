#pragma once

#include <atomic>
#include <string>

#include "Ports/PngConverter.h"

namespace vanto::test {

// "Converts" data that starts with "IMG" into "PNG(" + data + ")"; anything else is no image.
class FakePngConverter final : public PngConverter {
public:
    ~FakePngConverter() override;
    mutable std::atomic<int> conversions{0};

    static Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }
    static Bytes converted(const std::string& s) { return bytes("PNG(" + s + ")"); }

    bool available() const override { return true; }
    std::optional<Bytes> png(const Bytes& encoded) const override {
        ++conversions;
        const std::string s(encoded.begin(), encoded.end());
        if (!s.starts_with("IMG")) return std::nullopt;
        return converted(s);
    }
};

} // namespace vanto::test
