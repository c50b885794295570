#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "Core/Log.h"
#include "Linux/CredentialFile.h"
#include "Linux/HttpCurl.h"
#include "LoopbackHttpServer.h"
#include "Model/Services/ClaudeLimitsFetcher.h"
#include "ScopedHome.h"
#include "TestEnv.h"
#include "fakes/FakeMainQueue.h"

// The fetcher end to end: the real credentials file, real libcurl, a local server for the two
// endpoints, and the log captured throughout to show that no secret ever reaches it.

using namespace vanto;
using namespace vanto::test;
using json = nlohmann::json;
using Kind = ClaudeLimitsState::Kind;
using Server = LoopbackHttpServer;

namespace {

constexpr const char* kLimits =
    R"({"five_hour":{"utilization":12,"resets_at":"2026-03-02T12:00:00Z"},"seven_day":{"utilization":40}})";

ino_t inode(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

std::string bearer(const Server::Request& r) {
    auto it = r.headers.find("authorization");
    return it == r.headers.end() ? "" : it->second.substr(7);
}

class ClaudeLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(home + "/.claude/projects");
        writeFile(home + "/.claude.json", R"({"oauthAccount":{"emailAddress":"Dev@Example.com"},"other":1})");
        m_oldSink = Log::setSink([this](const std::string& line) {
            std::lock_guard g(m_logLock);
            logLines.push_back(line);
        });
    }
    void TearDown() override {
        Log::setSink(m_oldSink);
        // Whatever happened, no secret of any scenario may be in the log.
        for (const auto& line : logLines)
            for (const auto& secret : secrets)
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }

    std::string credentialsFile() const { return CredentialFile::fileIn(home + "/.claude"); }
    // A sign-in whose access token expires some seconds from now.
    std::string signIn(const std::string& token, double expiresIn, const std::string& refresh = "") {
        const double ms = std::chrono::duration<double, std::milli>(clock.now().time_since_epoch()).count() +
                          expiresIn * 1000;
        json oauth = {{"accessToken", token},
                      {"expiresAt", ms},
                      {"subscriptionType", "max"},
                      {"scopes", {"user:inference"}}};
        if (!refresh.empty()) oauth["refreshToken"] = refresh;
        const std::string text = json{{"claudeAiOauth", oauth}, {"keptBeside", {{"x", 1}}}}.dump();
        writeFile(credentialsFile(), text);
        ::chmod(credentialsFile().c_str(), 0600);
        secrets.insert(secrets.end(), {token, refresh.empty() ? token : refresh, text});
        return text;
    }
    std::vector<ClaudeAccount> fetch(Server& server) {
        ClaudeEndpoints endpoints{server.url("/v1/oauth/token"), server.url("/api/oauth/usage"),
                                  "client-under-test"};
        return fetcher.fetchAll(endpoints);
    }

    ScopedHome scopedHome;
    const std::string& home = scopedHome.path;
    FakeMainQueue clock{std::chrono::system_clock::now()};
    CredentialFile store;
    HttpCurl http{{.allowLoopbackHttp = true}};
    ClaudeLimitsFetcher fetcher{store, http, clock};
    std::vector<std::string> secrets{"Bearer "};
    std::vector<std::string> logLines;

private:
    Log::Sink m_oldSink;
    std::mutex m_logLock;
};

} // namespace

TEST_F(ClaudeLoopback, ValidSignInGivesTheLimits) {
    signIn("access-ok-1", 3600, "refresh-ok-1");
    const ino_t before = inode(credentialsFile());
    Server server([](const Server::Request& r) {
        if (r.method == "GET" && r.path == "/api/oauth/usage" && bearer(r) == "access-ok-1" &&
            r.headers.at("anthropic-beta") == "oauth-2025-04-20" && r.headers.at("user-agent") == "Tessaryl")
            return Server::Reply{200, kLimits, {}, 0};
        return Server::Reply{400, "", {}, 0};
    });
    auto accounts = fetch(server);
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(accounts[0].id, "dev@example.com");
    EXPECT_EQ(accounts[0].label, "Dev");
    EXPECT_EQ(accounts[0].folder, home + "/.claude");
    ASSERT_EQ(accounts[0].state.kind, Kind::ok);
    EXPECT_EQ(accounts[0].state.plan, "max");
    EXPECT_EQ(accounts[0].state.limits.weekly->usedPercent, 40);
    EXPECT_EQ(inode(credentialsFile()), before) << "nothing written";
}

TEST_F(ClaudeLoopback, ExpiringSignInIsRenewedWithBothWriteBacksInOrder) {
    const std::string original = signIn("access-old-2", 20, "refresh-old-2");
    secrets.insert(secrets.end(), {"access-new-2", "refresh-new-2"});
    const ino_t before = inode(credentialsFile());
    std::string fileAtRequest;
    ino_t inodeAtRequest = 0;
    Server server([&](const Server::Request& r) {
        if (r.method == "POST" && r.path == "/v1/oauth/token") {
            fileAtRequest = readFile(credentialsFile());
            inodeAtRequest = inode(credentialsFile());
            const json body = json::parse(r.body);
            if (r.headers.at("content-type") != "application/json" ||
                body["refresh_token"] != "refresh-old-2" || body["client_id"] != "client-under-test" ||
                body["grant_type"] != "refresh_token")
                return Server::Reply{400, "bad request", {}, 0};
            return Server::Reply{
                200,
                R"({"access_token":"access-new-2","refresh_token":"refresh-new-2","expires_in":28800})",
                {},
                0};
        }
        if (r.method == "GET" && bearer(r) == "access-new-2") return Server::Reply{200, kLimits, {}, 0};
        return Server::Reply{401, "", {}, 0};
    });
    auto accounts = fetch(server);
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(accounts[0].state.kind, Kind::ok);
    // Just before the request the unchanged secret had been written back (a new file, same text).
    EXPECT_EQ(fileAtRequest, original);
    EXPECT_NE(inodeAtRequest, before);
    // After it, the renewed secret, with everything else kept.
    const json now = json::parse(readFile(credentialsFile()));
    EXPECT_EQ(now["claudeAiOauth"]["accessToken"], "access-new-2");
    EXPECT_EQ(now["claudeAiOauth"]["refreshToken"], "refresh-new-2");
    EXPECT_EQ(now["claudeAiOauth"]["subscriptionType"], "max");
    EXPECT_EQ(now["keptBeside"], (json{{"x", 1}}));
    const double nowMs = std::chrono::duration<double, std::milli>(clock.now().time_since_epoch()).count();
    EXPECT_GT(now["claudeAiOauth"]["expiresAt"].get<double>(), nowMs + 28000e3);
    struct stat st {};
    ::stat(credentialsFile().c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(ClaudeLoopback, RefusedRefreshTokenSignsOut) {
    const std::string original = signIn("access-3", -60, "refresh-3");
    Server server([](const Server::Request& r) {
        if (r.method == "POST") return Server::Reply{400, R"({"error":"invalid_grant"})", {}, 0};
        return Server::Reply{200, kLimits, {}, 0};
    });
    auto accounts = fetch(server);
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(accounts[0].state.kind, Kind::signedOut);
    EXPECT_EQ(server.requests().size(), 1u) << "no usage request with a dead token";
    EXPECT_EQ(readFile(credentialsFile()), original);
}

TEST_F(ClaudeLoopback, UnreachableOrRefusedEndpointsFail) {
    signIn("access-4", 3600, "refresh-4");
    {
        Server server([](const Server::Request&) { return Server::Reply{500, "internal", {}, 0}; });
        EXPECT_EQ(fetch(server)[0].state.kind, Kind::failed);
    }
    int closedPort;
    {
        Server gone([](const Server::Request&) { return Server::Reply{}; });
        closedPort = gone.port();
    }
    ClaudeEndpoints closed{"http://127.0.0.1:" + std::to_string(closedPort) + "/t",
                           "http://127.0.0.1:" + std::to_string(closedPort) + "/u", "c"};
    EXPECT_EQ(fetcher.fetchAll(closed)[0].state.kind, Kind::failed);
    // The production client refuses plain http, so the token never travels in the clear.
    HttpCurl production;
    ClaudeLimitsFetcher strict{store, production, clock};
    Server server([](const Server::Request&) { return Server::Reply{200, kLimits, {}, 0}; });
    ClaudeEndpoints plain{server.url("/t"), server.url("/u"), "c"};
    EXPECT_EQ(strict.fetchAll(plain)[0].state.kind, Kind::failed);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_GE(logLines.size(), 2u) << "the failures were logged (without secrets)";
}

TEST_F(ClaudeLoopback, WriteBackRefusedWhenTheToolChangedTheSignInMeanwhile) {
    signIn("access-5a", 3600, "refresh-5a");
    std::string theirs;
    Server server([&](const Server::Request& r) {
        // Each usage request is refused, and meanwhile the tool writes a sign-in of its own.
        if (r.method == "GET") {
            theirs = signIn("access-5-" + std::to_string(r.body.size() + theirs.size()), 3600,
                            "refresh-tool-" + std::to_string(theirs.size()));
            return Server::Reply{401, "", {}, 0};
        }
        return Server::Reply{200, R"({"access_token":"never","expires_in":100})", {}, 0};
    });
    auto accounts = fetch(server);
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(accounts[0].state.kind, Kind::expired);
    for (const auto& r : server.requests())
        EXPECT_NE(r.method, "POST") << "no renewal over the tool's newer sign-in";
    EXPECT_EQ(readFile(credentialsFile()), theirs) << "the tool's sign-in stays";
}
