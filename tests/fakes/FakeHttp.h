#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "Ports/Http.h"

namespace vanto::test {

// Answers requests from a handler or a queue of canned answers, and records every request sent.
class FakeHttp final : public Http {
public:
    ~FakeHttp() override;
    using Handler = std::function<std::optional<HttpResponse>(const HttpRequest&)>;

    bool available() const override { return true; }

    std::optional<HttpResponse> send(const HttpRequest& request) override {
        std::lock_guard g(m_lock);
        requests.push_back(request);
        if (handler) return handler(request);
        if (answers.empty()) return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }

    // Answers by the request when set; otherwise the queued answers in order, then "no answer".
    Handler handler;
    std::deque<std::optional<HttpResponse>> answers;
    std::vector<HttpRequest> requests;

private:
    std::mutex m_lock;
};

} // namespace vanto::test
