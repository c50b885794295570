#pragma once

#include "Ports/Http.h"

namespace vanto {

// Web requests through libcurl: certificates and host names verified, https only, no redirects,
// the request's time-out over the whole exchange, answers capped at Http::maxAnswerBytes.
class HttpCurl final : public Http {
public:
    struct Options {
        // Also lets plain http reach the loopback address (127.0.0.1 or [::1]). Only tests set it,
        // for their local server; the application never does.
        bool allowLoopbackHttp = false;
    };
    HttpCurl();
    explicit HttpCurl(Options options);

    bool available() const override;
    std::optional<HttpResponse> send(const HttpRequest& request) override;

private:
    Options m_options;
    bool m_ready = false;
};

} // namespace vanto
