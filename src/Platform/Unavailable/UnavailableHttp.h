#pragma once

#include "Platform/Http.h"

namespace vanto {

// Where no web client was provided: every request goes unanswered.
class UnavailableHttp final : public Http {
public:
    bool available() const override { return false; }
    std::optional<HttpResponse> send(const HttpRequest&) override { return std::nullopt; }
};

} // namespace vanto
