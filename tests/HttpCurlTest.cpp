/*
 * Sends real requests through the curl client to a small server on the loopback address and checks
 * both sides: the answer the client returns and the requests the server recorded. Plain http works
 * only with an explicit option, so tests of ordinary exchanges switch it on, while tests of the
 * default rules leave it off. A refused or failed request yields an empty answer, and the captured
 * log tells why. The last test starts a separate TLS server process, because the loopback server
 * speaks plain http.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Core/Log.h"
#include "Linux/HttpCurl.h"
#include "LoopbackHttpServer.h"

using namespace vanto;
using vanto::test::LoopbackHttpServer;

// POSIX leaves it to the program to declare this; it hands the child process our environment.
extern char** environ;

namespace {
// Collects log lines for as long as it lives, then puts the previous sink back. The sink holds a
// pointer to this object, so the object must not be copied or moved while installed.
struct LogCapture {
    std::vector<std::string> lines;
    Log::Sink old;
    LogCapture() {
        old = Log::setSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { Log::setSink(old); }
};
} // namespace

TEST(HttpCurl, SendsMethodHeadersAndBodyAndReadsTheAnswer) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request& r) {
        // The status depends on the method and the body is echoed, so the answer itself proves
        // what arrived.
        return LoopbackHttpServer::Reply{r.method == "POST" ? 201 : 200, "echo:" + r.body, {}, 0};
    });
    HttpCurl http({.allowLoopbackHttp = true});
    ASSERT_TRUE(http.available());

    HttpRequest get;
    get.url = server.url("/api/oauth/usage");
    get.headers = {{"Authorization", "Bearer abc"}, {"User-Agent", "Tessaryl"}};
    auto a = http.send(get);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->status, 200);
    EXPECT_EQ(a->body, "echo:");

    HttpRequest post;
    post.method = "POST";
    post.url = server.url("/v1/oauth/token");
    post.headers = {{"Content-Type", "application/json"}};
    post.body = R"({"grant_type":"refresh_token"})";
    auto b = http.send(post);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->status, 201);
    EXPECT_EQ(b->body, "echo:" + post.body);

    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].path, "/api/oauth/usage");
    // The server's record keeps header names in lower case, whatever case they were sent in.
    EXPECT_EQ(seen[0].headers.at("authorization"), "Bearer abc");
    EXPECT_EQ(seen[0].headers.at("user-agent"), "Tessaryl");
    EXPECT_EQ(seen[1].method, "POST");
    EXPECT_EQ(seen[1].headers.at("content-type"), "application/json");
    EXPECT_EQ(seen[1].body, post.body);
}

TEST(HttpCurl, RefusesEverythingButHttpsUnlessLoopbackIsAllowedExplicitly) {
    LoopbackHttpServer server([](const auto&) { return LoopbackHttpServer::Reply{200, "ok", {}, 0}; });
    LogCapture log;
    // Without the option even the running loopback server is off limits, as its address is plain
    // http.
    HttpCurl production;
    HttpRequest r;
    for (const std::string& url : {server.url("/"), std::string("ftp://127.0.0.1/x"),
                                   std::string("file:///etc/passwd"), std::string("not a url")}) {
        r.url = url;
        EXPECT_FALSE(production.send(r)) << url;
    }
    // The test allowance covers the loopback address only, never plain http elsewhere.
    HttpCurl testing({.allowLoopbackHttp = true});
    for (const std::string& url :
         {std::string("http://localhost.example:1/"), std::string("http://10.0.0.1:1/"),
          "http://127.0.0.1.nip.io:" + std::to_string(server.port()) + "/"}) {
        r.url = url;
        EXPECT_FALSE(testing.send(r)) << url;
    }
    EXPECT_TRUE(server.requests().empty());
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines[0], "Tessaryl: web request refused: only https addresses are used");
}

// A redirect is handed to the caller as an ordinary answer with status 302. The single recorded
// request shows that /elsewhere was not fetched.
TEST(HttpCurl, NeverFollowsRedirects) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request& r) {
        if (r.path == "/moved") return LoopbackHttpServer::Reply{302, "", {{"Location", "/elsewhere"}}, 0};
        return LoopbackHttpServer::Reply{200, "followed", {}, 0};
    });
    HttpCurl http({.allowLoopbackHttp = true});
    HttpRequest r;
    r.url = server.url("/moved");
    auto a = http.send(r);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->status, 302);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(HttpCurl, CapsTheAnswerAndHonoursTheTimeout) {
    // Exactly the limit must still pass; /over adds one byte to it.
    std::string big(Http::maxAnswerBytes, 'x');
    LoopbackHttpServer server([&](const LoopbackHttpServer::Request& r) {
        if (r.path == "/full") return LoopbackHttpServer::Reply{200, big, {}, 0};
        if (r.path == "/over") return LoopbackHttpServer::Reply{200, big + "y", {}, 0};
        return LoopbackHttpServer::Reply{200, "late", {}, 2000};
    });
    LogCapture log;
    HttpCurl http({.allowLoopbackHttp = true});
    HttpRequest r;
    r.url = server.url("/full");
    auto full = http.send(r);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->body.size(), Http::maxAnswerBytes);
    r.url = server.url("/over");
    EXPECT_FALSE(http.send(r));
    r.url = server.url("/slow");
    // Far shorter than the server's delay for this path, so the request has to end by timeout.
    r.timeout = Seconds(0.3);
    EXPECT_FALSE(http.send(r));
    // One line for the oversized answer and one for the timeout; the full-size answer logs
    // nothing.
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(HttpCurl, ACancelledRequestEndsAtOnceWithoutAnAnswer) {
    // Shared between the request and the server's handler, which sets it while send is still
    // waiting; hence atomic.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    // The server takes the request, asks for the cancel, and answers only much later.
    LoopbackHttpServer server([&](const LoopbackHttpServer::Request&) {
        cancelled->store(true);
        return LoopbackHttpServer::Reply{200, "late", {}, 5000};
    });
    LogCapture log;
    HttpCurl http({.allowLoopbackHttp = true});
    HttpRequest r;
    r.url = server.url("/slow");
    r.cancelled = cancelled;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(http.send(r));
    // The reply is held back for longer than this bound, so finishing within it shows that the
    // cancel ended the wait, not the answer.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_TRUE(log.lines.empty()) << "a cancel is no failure to log";
    // The flag stays set, so this second call must return before reaching the server, whose count
    // remains 1.
    EXPECT_FALSE(http.send(r)) << "once cancelled, nothing more is sent";
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(HttpCurl, HttpsToAServerWithoutTrustedTlsGivesNoAnswer) {
    LoopbackHttpServer server([](const auto&) { return LoopbackHttpServer::Reply{200, "plain", {}, 0}; });
    LogCapture log;
    HttpCurl http;
    HttpRequest r;
    // An https address passes the scheme check, but the server behind it answers in plain http, so
    // the TLS handshake cannot succeed.
    r.url = "https://127.0.0.1:" + std::to_string(server.port()) + "/";
    r.timeout = Seconds(5);
    EXPECT_FALSE(http.send(r));
}

TEST(HttpCurl, VerifiesTheServersCertificate) {
    // A real TLS server whose self-signed certificate names 127.0.0.1 correctly but is trusted by
    // nobody: the request must end at the certificate check.
    const std::string dir = std::string(VANTO_TEST_DATA) + "/tls";
    // The child's standard output goes into this pipe, through which it reports the port it
    // listens on.
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // The child only writes, so it drops its copy of the read end.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string script = dir + "/server.py", cert = dir + "/cert.pem", key = dir + "/key.pem";
    // The spawn call takes non-const pointers, hence the casts. They point into the strings above,
    // which must therefore outlive the call.
    char* argv[] = {const_cast<char*>("python3"), const_cast<char*>(script.c_str()),
                    const_cast<char*>(cert.c_str()), const_cast<char*>(key.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawnp(&pid, "python3", &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string port;
    char c;
    // Reads up to the first newline. Since our own write end is already closed, a child that exits
    // early ends the loop with end-of-file instead of blocking it, and port stays empty.
    while (::read(out[0], &c, 1) == 1 && c != '\n')
        port += c;
    ::close(out[0]);

    LogCapture log;
    HttpCurl http;
    HttpRequest r;
    r.url = "https://127.0.0.1:" + port + "/";
    r.timeout = Seconds(10);
    // The answer is kept and judged only after the child has been stopped and reaped: a failing
    // ASSERT returns from the test at once and would leave the process running.
    const auto answer = http.send(r);
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    ASSERT_FALSE(port.empty()) << "the test server did not start";
    EXPECT_FALSE(answer);
    ASSERT_EQ(log.lines.size(), 1u);
    // The text singles out the certificate check; a refused connection or a timeout would also
    // give no answer, but log something else.
    EXPECT_NE(log.lines[0].find("SSL peer certificate"), std::string::npos) << log.lines[0];
}
