#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Model/Services/ClaudeLimitsFetcher.h"
#include "TestEnv.h"
#include "fakes/FakeCredentialStore.h"
#include "fakes/FakeHttp.h"
#include "fakes/FakeMainQueue.h"

using namespace vanto;
using namespace vanto::test;
using json = nlohmann::json;
using Place = ClaudeLimitsFetcher::Place;
using Kind = ClaudeLimitsState::Kind;

TEST(ClaudeSignInPlaces, Table) {
    const std::string home = "/home/u";
    const Place defaultPlace{"/home/u/.claude", "Claude Code-credentials", "/home/u/.claude.json"};
    struct Case {
        const char* name;
        std::vector<std::string> roots;
        std::vector<Place> want;
    } cases[] = {
        {"only the default folder", {}, {defaultPlace}},
        {"another folder gets a hashed service and its own account file",
         {"/home/u/.claude-work/projects"},
         {defaultPlace,
          {"/home/u/.claude-work", "Claude Code-credentials-9fa37e90", "/home/u/.claude-work/.claude.json"}}},
        {"one folder reached twice is one place",
         {"/home/u/.claude/projects", "/home/u/./.claude/projects/"},
         {defaultPlace}},
        {"sorted by path",
         {"/srv/z/projects", "/etc/a/projects"},
         {{"/etc/a", "Claude Code-credentials-5016c3c3", "/etc/a/.claude.json"},
          defaultPlace,
          {"/srv/z", "Claude Code-credentials-d20c003e", "/srv/z/.claude.json"}}},
    };
    for (auto& c : cases)
        EXPECT_EQ(ClaudeLimitsFetcher::places(c.roots, home), c.want) << c.name;
}

namespace {

constexpr const char* kLimits =
    R"({"five_hour":{"utilization":12,"resets_at":"2026-03-02T12:00:00Z"},"seven_day":{"utilization":40}})";

struct Fixture {
    FakeMainQueue clock;
    FakeCredentialStore store;
    FakeHttp http;
    ClaudeLimitsFetcher fetcher{store, http, clock};
    ClaudeEndpoints endpoints{"https://auth.test/v1/oauth/token", "https://api.test/api/oauth/usage",
                              "client-1"};
    std::string home = makeTempDir("claude");

    double nowMs() const {
        return std::chrono::duration<double, std::milli>(clock.now().time_since_epoch()).count();
    }
    // A secret that expires some seconds from now, with extra keys the tool keeps.
    std::string secret(const std::string& token, double expiresIn, bool refresh = true,
                       bool loginEnded = false) {
        json o = {{"accessToken", token},
                  {"expiresAt", nowMs() + expiresIn * 1000},
                  {"subscriptionType", "max"},
                  {"scopes", {"user:inference", "user:profile"}},
                  {"toolPrivate", 7}};
        if (refresh) o["refreshToken"] = "refresh-" + token;
        if (loginEnded) o["loginEnded"] = false;
        return json{{"claudeAiOauth", o}, {"mcpOAuth", {{"k", "v"}}}}.dump();
    }
    Place place(const std::string& name, const std::optional<std::string>& email = std::nullopt) {
        Place p{home + "/" + name, "svc-" + name, home + "/" + name + "/.claude.json"};
        if (email) writeFile(p.configFile, json{{"oauthAccount", {{"emailAddress", *email}}}}.dump());
        return p;
    }
    void sign(const Place& p, const std::string& secretText) {
        store.items[p.service] = {"user", secretText};
    }

    // Answers usage requests by token, and token requests with a fresh token.
    void serve(std::map<std::string, HttpResponse> usageByToken, std::optional<HttpResponse> tokenAnswer) {
        http.handler = [=](const HttpRequest& r) -> std::optional<HttpResponse> {
            if (r.method == "POST") return tokenAnswer;
            for (const auto& [name, value] : r.headers)
                if (name == "Authorization") {
                    auto it = usageByToken.find(value.substr(7));
                    if (it != usageByToken.end()) return it->second;
                }
            return HttpResponse{401, ""};
        };
    }
    int posts() const {
        int n = 0;
        for (auto& r : http.requests)
            n += r.method == "POST";
        return n;
    }
    std::vector<std::string> usageTokens() const {
        std::vector<std::string> t;
        for (auto& r : http.requests)
            if (r.method == "GET") t.push_back(r.headers[0].second.substr(7));
        return t;
    }
};

HttpResponse renewed(const std::string& token, double expiresIn = 28800) {
    return {200, json{{"access_token", token},
                      {"expires_in", expiresIn},
                      {"refresh_token", "refresh-" + token},
                      {"refresh_token_expires_in", 2592000},
                      {"scope", "user:inference  user:profile"}}
                     .dump()};
}

} // namespace

TEST(ClaudeLimitsFetcher, ValidTokenAsksForTheLimitsWithTheSignIn) {
    Fixture f;
    auto p = f.place("a", "Name.Surname@Example.COM");
    f.sign(p, f.secret("tok", 3600));
    f.serve({{"tok", {200, kLimits}}}, std::nullopt);

    auto accounts = f.fetcher.fetchAll(f.endpoints, {p});
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(accounts[0].id, "name.surname@example.com");
    EXPECT_EQ(accounts[0].label, "Name.Surname");
    EXPECT_EQ(accounts[0].folder, p.folder);
    ASSERT_EQ(accounts[0].state.kind, Kind::ok);
    EXPECT_EQ(accounts[0].state.plan, "max");
    EXPECT_EQ(accounts[0].state.limits.fiveHour->usedPercent, 12);
    ASSERT_EQ(f.http.requests.size(), 1u);
    const auto& r = f.http.requests[0];
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.url, f.endpoints.usageURL);
    EXPECT_EQ(r.timeout.count(), 15);
    EXPECT_EQ(r.headers,
              (std::vector<std::pair<std::string, std::string>>{{"Authorization", "Bearer tok"},
                                                                {"anthropic-beta", "oauth-2025-04-20"},
                                                                {"User-Agent", "Tessaryl"}}));
    EXPECT_TRUE(f.store.writes.empty());
}

TEST(ClaudeLimitsFetcher, UsageAnswersMapToStates) {
    struct Case {
        std::optional<HttpResponse> answer;
        bool canRenew;
        Kind want;
    } cases[] = {
        {HttpResponse{200, "{}"}, true, Kind::failed},
        {HttpResponse{200, ""}, true, Kind::failed},
        {HttpResponse{500, kLimits}, true, Kind::failed},
        {HttpResponse{302, ""}, true, Kind::failed},
        {std::nullopt, true, Kind::failed},
        {HttpResponse{401, ""}, false, Kind::signedOut},
    };
    for (const auto& c : cases) {
        Fixture f;
        auto p = f.place("a");
        f.sign(p, f.secret("tok", 3600, c.canRenew));
        f.http.handler = [&](const HttpRequest&) { return c.answer; };
        auto accounts = f.fetcher.fetchAll(f.endpoints, {p});
        ASSERT_EQ(accounts.size(), 1u);
        EXPECT_EQ(accounts[0].state.kind, c.want) << (c.answer ? c.answer->status : 0);
        EXPECT_EQ(f.posts(), 0);
    }
}

TEST(ClaudeLimitsFetcher, NamesWithoutAnAddressOrAtSign) {
    Fixture f;
    auto noFile = f.place(".claude-x");
    auto noAt = f.place("b", "localonly");
    auto onlyAt = f.place("c", "@");
    auto unsigned_ = f.place("d", "d@example.com");
    for (auto* p : {&noFile, &noAt, &onlyAt})
        f.sign(*p, f.secret("tok", 3600));
    f.serve({{"tok", {200, kLimits}}}, std::nullopt);
    auto accounts = f.fetcher.fetchAll(f.endpoints, {noFile, noAt, onlyAt, unsigned_});
    ASSERT_EQ(accounts.size(), 3u); // a place without a readable secret is left out
    EXPECT_EQ(accounts[0].id, noFile.folder);
    EXPECT_EQ(accounts[0].label, ".claude-x");
    EXPECT_EQ(accounts[1].id, "localonly");
    EXPECT_EQ(accounts[1].label, "localonly");
    EXPECT_EQ(accounts[2].id, "@");
    EXPECT_EQ(accounts[2].label, "");
}

TEST(ClaudeLimitsFetcher, OneAccountPerAddressAndOnlyOkReplaces) {
    Fixture f;
    auto a = f.place("a", "Same@Example.com");
    auto b = f.place("b", "same@example.COM");
    auto c = f.place("c", "SAME@example.com");
    auto other = f.place("o", "other@example.com");
    f.sign(a, f.secret("ta", 3600, false));
    f.sign(other, f.secret("to", 3600));
    f.sign(b, f.secret("tb", 3600));
    f.sign(c, f.secret("tc", 3600));
    f.serve({{"ta", {500, ""}}, {"tb", {200, kLimits}}, {"tc", {500, ""}}, {"to", {500, ""}}}, std::nullopt);
    auto accounts = f.fetcher.fetchAll(f.endpoints, {a, other, b, c});
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(accounts[0].id, "same@example.com");
    EXPECT_EQ(accounts[0].folder, b.folder); // the later ok took the earlier failed one's place
    EXPECT_EQ(accounts[0].state.kind, Kind::ok);
    EXPECT_EQ(accounts[1].id, "other@example.com");
}

TEST(ClaudeLimitsFetcher, AboutToExpireRenewsFirstWritingBackTwice) {
    Fixture f;
    auto p = f.place("a");
    const std::string original = f.secret("old", 45);
    f.sign(p, original);
    f.serve({{"new", {200, kLimits}}}, renewed("new"));

    auto accounts = f.fetcher.fetchAll(f.endpoints, {p});
    ASSERT_EQ(accounts[0].state.kind, Kind::ok);
    ASSERT_EQ(f.http.requests.size(), 2u);
    const auto& post = f.http.requests[0];
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.url, f.endpoints.tokenURL);
    EXPECT_EQ(post.timeout.count(), 20);
    EXPECT_EQ(json::parse(post.body), (json{{"grant_type", "refresh_token"},
                                            {"refresh_token", "refresh-old"},
                                            {"client_id", "client-1"},
                                            {"scope", "user:inference user:profile"}}));
    EXPECT_EQ(f.usageTokens(), std::vector<std::string>{"new"});

    // First the stored secret unchanged, just before the request; then the renewed one.
    ASSERT_EQ(f.store.writes.size(), 2u);
    EXPECT_EQ(f.store.writes[0], (FakeCredentialStore::Write{p.service, "user", original}));
    const json written = json::parse(f.store.writes[1].value);
    const json& o = written["claudeAiOauth"];
    EXPECT_EQ(o["accessToken"], "new");
    EXPECT_EQ(o["refreshToken"], "refresh-new");
    EXPECT_EQ(o["expiresAt"].get<std::int64_t>(), std::int64_t(f.nowMs()) + 28800000);
    EXPECT_EQ(o["refreshTokenExpiresAt"].get<std::int64_t>(), std::int64_t(f.nowMs()) + 2592000000LL);
    EXPECT_EQ(o["scopes"], (json{"user:inference", "user:profile"}));
    EXPECT_EQ(o["toolPrivate"], 7);
    EXPECT_EQ(o["subscriptionType"], "max");
    EXPECT_EQ(written["mcpOAuth"], (json{{"k", "v"}}));
    EXPECT_EQ(f.store.writes[1].value.find('\n'), std::string::npos);
}

TEST(ClaudeLimitsFetcher, FailedRenewalStillAsksWithTheOldTokenWhileItLasts) {
    Fixture f;
    auto p = f.place("a");
    const std::string original = f.secret("old", 45);
    f.sign(p, original);
    f.serve({{"old", {200, kLimits}}}, HttpResponse{500, "oops"});
    auto accounts = f.fetcher.fetchAll(f.endpoints, {p});
    EXPECT_EQ(accounts[0].state.kind, Kind::ok);
    EXPECT_EQ(f.usageTokens(), std::vector<std::string>{"old"});
    ASSERT_EQ(f.store.writes.size(), 1u);
    EXPECT_EQ(f.store.items[p.service].secret, original);
}

TEST(ClaudeLimitsFetcher, SignInsThatCannotRenewSendNothing) {
    for (bool loginEnded : {false, true}) {
        Fixture f;
        auto p = f.place("a");
        f.sign(p, f.secret("old", -10, /*refresh=*/loginEnded, loginEnded));
        auto accounts = f.fetcher.fetchAll(f.endpoints, {p});
        EXPECT_EQ(accounts[0].state.kind, Kind::signedOut);
        EXPECT_TRUE(f.http.requests.empty());
        EXPECT_TRUE(f.store.writes.empty());
    }
}

TEST(ClaudeLimitsFetcher, RejectedTokenRereadsTheSignInTheToolRenewed) {
    Fixture f;
    auto p = f.place("a");
    f.sign(p, f.secret("stale", 3600));
    const std::string fresh = f.secret("fresh", 3600);
    f.store.onRead = [&](const std::string& service, int n) {
        if (n == 2) f.store.items[service].secret = fresh;
    };
    f.serve({{"fresh", {200, kLimits}}}, renewed("never"));
    auto accounts = f.fetcher.fetchAll(f.endpoints, {p});
    EXPECT_EQ(accounts[0].state.kind, Kind::ok);
    EXPECT_EQ(f.usageTokens(), (std::vector<std::string>{"stale", "fresh"}));
    EXPECT_EQ(f.posts(), 0);
    EXPECT_TRUE(f.store.writes.empty());
}

TEST(ClaudeLimitsFetcher, RefusedRenewals) {
    struct Case {
        HttpResponse answer;
        Kind want;
        int usageRequests;
    } cases[] = {
        {{400, R"({"error":"invalid_grant"})"}, Kind::signedOut, 1},
        {{401, R"({"error":"invalid_grant","error_description":"revoked"})"}, Kind::signedOut, 1},
        {{400, R"({"error":"invalid_request"})"}, Kind::expired, 2},
        {{400, ""}, Kind::expired, 2},
        {{503, "invalid_grant"}, Kind::expired, 2},
        {{200, R"({"access_token":"x"})"}, Kind::expired, 2},
        {{200, R"({"access_token":"x","expires_in":"3600"})"}, Kind::expired, 2},
    };
    for (const auto& c : cases) {
        Fixture f;
        auto p = f.place("a");
        const std::string original = f.secret("tok", 3600);
        f.sign(p, original);
        f.serve({}, c.answer); // every usage request is refused with 401
        auto accounts = f.fetcher.fetchAll(f.endpoints, {p});
        EXPECT_EQ(accounts[0].state.kind, c.want) << c.answer.status << c.answer.body;
        EXPECT_EQ(f.posts(), 1);
        EXPECT_EQ(int(f.usageTokens().size()), c.usageRequests) << c.answer.body;
        EXPECT_EQ(f.store.items[p.service].secret, original);
    }
}

TEST(ClaudeLimitsFetcher, UnusableExpiryKeepsTheWrittenBackSecret) {
    for (const char* field : {"expires_in", "refresh_token_expires_in"}) {
        Fixture f;
        auto p = f.place("a");
        const std::string original = f.secret("old", 10);
        f.sign(p, original);
        json answer = json::parse(renewed("new").body);
        answer[field] = 1e300;
        f.serve({{"new", {200, kLimits}}}, HttpResponse{200, answer.dump()});
        auto accounts = f.fetcher.fetchAll(f.endpoints, {p});
        EXPECT_EQ(accounts[0].state.kind, Kind::expired) << field;
        ASSERT_EQ(f.store.writes.size(), 1u) << field;
        EXPECT_EQ(f.store.items[p.service].secret, original);
    }
}

TEST(ClaudeLimitsFetcher, ChangedSecretStopsTheRenewal) {
    // Changed between the unchanged write-back and the request, or already before the write-back:
    // either way nothing is sent and the tool's newer secret stays.
    for (bool beforeWriteBack : {false, true}) {
        Fixture f;
        auto p = f.place("a");
        f.sign(p, f.secret("old", -5));
        const std::string theirs = f.secret("theirs", 3600);
        f.store.onRead = [&](const std::string& service, int n) {
            const bool change = beforeWriteBack ? n == 2 : !f.store.writes.empty();
            if (change) f.store.items[service].secret = theirs;
        };
        f.serve({}, renewed("new"));
        auto accounts = f.fetcher.fetchAll(f.endpoints, {p});
        EXPECT_EQ(accounts[0].state.kind, Kind::expired);
        EXPECT_EQ(f.posts(), 0) << beforeWriteBack;
        EXPECT_EQ(f.store.writes.size(), beforeWriteBack ? 0u : 1u);
        EXPECT_EQ(f.store.items[p.service].secret, theirs);
    }
}

TEST(ClaudeLimitsFetcher, FailedWritesSendNothing) {
    Fixture f;
    auto p = f.place("a");
    f.sign(p, f.secret("old", -5));
    f.store.failWrites = true;
    f.serve({}, renewed("new"));
    auto accounts = f.fetcher.fetchAll(f.endpoints, {p});
    EXPECT_EQ(accounts[0].state.kind, Kind::expired);
    EXPECT_EQ(f.posts(), 0);
}

TEST(ClaudeLimitsFetcher, UnreadableSecretsAreLeftOut) {
    Fixture f;
    std::vector<Place> places;
    int i = 0;
    for (const char* text : {"", "not json", "[]", R"({"claudeAiOauth":[]})", R"({"claudeAiOauth":{}})",
                             R"({"claudeAiOauth":{"accessToken":5}})"}) {
        places.push_back(f.place("p" + std::to_string(i++)));
        f.sign(places.back(), text);
    }
    places.push_back(f.place("ok"));
    f.sign(places.back(), R"({"claudeAiOauth":{"accessToken":"t","expiresAt":true,"scopes":["a",1]}})");
    auto accounts = f.fetcher.fetchAll(f.endpoints, places);
    ASSERT_EQ(accounts.size(), 1u);
    // expiresAt that is no number means 1970: expired, and without a refresh token, signed out.
    EXPECT_EQ(accounts[0].state.kind, Kind::signedOut);
    EXPECT_TRUE(f.http.requests.empty());
}
