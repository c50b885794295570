#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Ports/MainQueue.h"

namespace vanto {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    Seconds timeout{15}; // bounds the whole exchange, connecting included
    // When given: once it holds true, the request ends at once (within about a second) without an
    // answer, so work that waits on it can be ended early.
    std::shared_ptr<const std::atomic<bool>> cancelled;
};

struct HttpResponse {
    long status = 0;
    std::string body;
};

// Web requests, blocking the calling thread; call them on background threads only. Failure is
// "no answer": a transport error, a time-out, an address that is refused (anything but https) or
// an answer above maxAnswerBytes. Redirects are never followed: they come back as their status.
class Http {
public:
    static constexpr std::size_t maxAnswerBytes = std::size_t(1) << 20;

    virtual ~Http() = default;
    virtual bool available() const = 0;
    virtual std::optional<HttpResponse> send(const HttpRequest& request) = 0;
};

} // namespace vanto
