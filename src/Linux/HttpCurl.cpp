/*
 * Each send() is one blocking exchange on an easy handle of its own, so calls share nothing but
 * the one-time libcurl start-up. The address is parsed and checked first, then headers, limits and
 * body are set, and curl_easy_perform runs the transfer while collect() gathers the answer and
 * progress() polls the caller's cancel flag. An exchange that ends with a response code returns
 * it, error codes such as 404 included. Refusal, failure and cancellation all return nullopt.
 */
#include "Linux/HttpCurl.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

#include <curl/curl.h>

#include "Core/Log.h"

namespace vanto {

namespace {

// The first caller runs the start-up while others wait in call_once. The result stays for the
// whole process, so a failed start is not tried again.
bool globalInit() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ok;
}

// tooLarge tells collect()'s own abort apart from other failures, as libcurl reports it just as a
// write error.
struct Answer {
    std::string body;
    bool tooLarge = false;
};

// Runs once per received chunk. The total is checked before appending, so the body never passes
// the cap, also when the server announced no length; exactly the cap still fits.
size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* answer = static_cast<Answer*>(user);
    const size_t n = size * count;
    if (answer->body.size() + n > Http::maxAnswerBytes) {
        answer->tooLarge = true;
        return 0; // aborts the transfer
    }
    answer->body.append(data, n);
    return n;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// libcurl allocates the text, so it goes back through curl_free. A missing part gives an empty
// string, which no scheme or host test in send() accepts.
std::string part(CURLU* url, CURLUPart which) {
    char* text = nullptr;
    if (curl_url_get(url, which, &text, 0) != CURLUE_OK || !text) return {};
    std::string s = text;
    curl_free(text);
    return s;
}

int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // Not zero ends the transfer.
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

// libcurl reads 0 as no limit, so zero, negative and non-finite times become 1 ms. 2.5 s gives
// 2500, an hour gives 600000.
long milliseconds(Seconds s) {
    const double ms = s.count() * 1000.0;
    if (!std::isfinite(ms) || ms < 1) return 1;
    return long(std::min(ms, 600000.0)); // ten minutes at most
}

} // namespace

HttpCurl::HttpCurl() : HttpCurl(Options{}) {}

HttpCurl::HttpCurl(Options options) : m_options(options), m_ready(globalInit()) {}

bool HttpCurl::available() const {
    return m_ready;
}

std::optional<HttpResponse> HttpCurl::send(const HttpRequest& request) {
    if (!m_ready) return std::nullopt;

    // The address is parsed once, and the parsed form is what libcurl uses, so the check below and
    // the request cannot disagree about where it goes.
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, request.url.c_str(), 0) != CURLUE_OK) {
        Log::error("web request refused: the address is not a valid URL");
        return std::nullopt;
    }
    const std::string scheme = lower(part(url.get(), CURLUPART_SCHEME));
    const std::string host = lower(part(url.get(), CURLUPART_HOST));
    // Only literal addresses count; the name localhost would depend on a lookup.
    const bool loopback = host == "127.0.0.1" || host == "[::1]";
    const bool plainAllowed = m_options.allowLoopbackHttp && scheme == "http" && loopback;
    if (scheme != "https" && !plainAllowed) {
        Log::error("web request refused: only https addresses are used");
        return std::nullopt;
    }

    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) return std::nullopt;
    CURL* c = easy.get();
    std::unique_ptr<curl_slist, ListDeleter> headers;
    auto addHeader = [&](const std::string& line) {
        // Appending to a non-empty list returns the same head, so the old pointer is released
        // first; reset() alone would free the list it is given.
        curl_slist* next = curl_slist_append(headers.get(), line.c_str());
        if (next) {
            (void)headers.release();
            headers.reset(next);
        }
    };
    for (const auto& [name, value] : request.headers)
        addHeader(name + ": " + value);
    // An empty value removes the header libcurl may add to larger bodies, and with it the wait for
    // a 100 Continue.
    addHeader("Expect:");

    Answer answer;
    curl_easy_setopt(c, CURLOPT_CURLU, url.get());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, plainAllowed ? "http" : "https");
    // A redirect comes back as an ordinary 3xx answer, so no server can lead the request past the
    // address check above.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without this, time-outs may use signals, which does not suit a program with several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(c, CURLOPT_NOPROXY, "127.0.0.1,::1,localhost");
    const long timeout = milliseconds(request.timeout);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeout);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeout, 10000L));
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(Http::maxAnswerBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    if (request.method == "GET") {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else {
        // This changes only the method word; CURLOPT_POST below still makes libcurl send the body,
        // for PUT as for POST.
        if (request.method != "POST") curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        // libcurl keeps this pointer without copying, so the body must stay unchanged until
        // curl_easy_perform returns.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
    }

    if (request.cancelled) {
        if (request.cancelled->load()) return std::nullopt;
        // The progress callback is called only while NOPROGRESS is 0.
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progress);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, request.cancelled.get());
    }

    const CURLcode rc = curl_easy_perform(c);
    if (rc == CURLE_ABORTED_BY_CALLBACK) return std::nullopt; // cancelled, as asked
    if (rc != CURLE_OK) {
        // The error text names the failure only; no address, header or body goes to the log.
        Log::error(std::string("web request failed: ") +
                   (answer.tooLarge ? "the answer was too large" : curl_easy_strerror(rc)));
        return std::nullopt;
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (status == 0) return std::nullopt;
    return HttpResponse{status, std::move(answer.body)};
}

} // namespace vanto
