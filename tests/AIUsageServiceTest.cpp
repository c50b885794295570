#include <gtest/gtest.h>

#include <cstdlib>
#include <atomic>
#include <filesystem>
#include <thread>

#include "Model/Services/AIUsageService.h"
#include "ScopedHome.h"
#include "TestEnv.h"
#include "fakes/FakeCredentialStore.h"
#include "fakes/FakeDefaultsStore.h"
#include "fakes/FakeHttp.h"
#include "fakes/FakeHubPorts.h"
#include "fakes/FakeMainQueue.h"

using namespace vanto;
using namespace vanto::test;
namespace fs = std::filesystem;
using Kind = ClaudeLimitsState::Kind;

namespace {

constexpr const char* kLimits = R"({"five_hour":{"utilization":12},"seven_day":{"utilization":40}})";

ClaudeAccount account(const std::string& id, ClaudeLimitsState state) {
    return {id, id, "/f/" + id, state};
}
ClaudeLimitsState ok(double used) {
    return ClaudeLimitsState::ok({RateWindow{used, 300, {}}, {}, {}}, "pro");
}

class AIUsageServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("CODEX_HOME", (home + "/.codex").c_str(), 1);
        // The default sign-in place, signed in with a token good for an hour.
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            (queue.now() + std::chrono::hours(1)).time_since_epoch())
                            .count();
        credentials.items["Claude Code-credentials"] = {
            "me", R"({"claudeAiOauth":{"accessToken":"t","refreshToken":"r","expiresAt":)" +
                      std::to_string(ms) + "}}"};
        http.handler = [this](const HttpRequest&) { return answer; };
    }
    std::size_t fetches() const { return http.requests.size(); }

    ScopedHome scopedHome;
    const std::string& home = scopedHome.path;
    FakeMainQueue queue;
    FakeDefaultsStore defaults{nlohmann::json{{"aiTools", {"claude", "codex"}}}};
    Prefs prefs{defaults, [] { return Prefs::ToolsOnMachine{}; }};
    FakeCredentialStore credentials;
    FakeHttp http;
    std::optional<HttpResponse> answer = HttpResponse{200, kLimits};
    AIUsageService ai{queue, prefs, credentials, http};
};

} // namespace

TEST_F(AIUsageServiceTest, CreatedIdle) {
    EXPECT_EQ(ai.codex(), std::nullopt);
    EXPECT_FALSE(ai.loading());
    EXPECT_TRUE(ai.claudeAccounts().empty());
    EXPECT_FALSE(ai.checkedClaude());
    EXPECT_FALSE(ai.fetchingLimits());
    EXPECT_EQ(queue.pendingCount(), 0u);
    EXPECT_EQ(credentials.reads, 0);
}

TEST_F(AIUsageServiceTest, AFetchPublishesInOrder) {
    std::vector<std::string> events;
    auto a = ai.fetchingLimits.changes([&](bool v) { events.push_back(v ? "fetching" : "fetched"); });
    auto b = ai.checkedClaude.changes([&](bool) { events.push_back("checked"); });
    auto c = ai.claudeAccounts.changes(
        [&](const auto& list) { events.push_back("accounts " + std::to_string(list.size())); });
    queue.holdBackground = true;
    ai.refreshLimits(true);
    EXPECT_TRUE(ai.fetchingLimits());
    EXPECT_EQ(queue.runBackground(), 1);
    EXPECT_TRUE(ai.fetchingLimits()) << "cleared only on the main queue";
    queue.runUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"fetching", "fetched", "checked", "accounts 1"}));
    ASSERT_EQ(ai.claudeAccounts().size(), 1u);
    EXPECT_EQ(ai.claudeAccounts()[0].id, home + "/.claude");
    EXPECT_EQ(ai.claudeAccounts()[0].state.kind, Kind::ok);
}

TEST_F(AIUsageServiceTest, OneFetchAtATimeAndUnforcedOnesSpaced) {
    queue.holdBackground = true;
    ai.refreshLimits(true);
    ai.refreshLimits(true);
    EXPECT_EQ(queue.runBackground(), 1);
    queue.runUntilIdle();
    EXPECT_EQ(fetches(), 1u);
    queue.holdBackground = false;

    queue.advance(Seconds(100));
    ai.refreshLimits(false);
    queue.advance(Seconds(10)); // exactly 110 s
    ai.refreshLimits(false);
    EXPECT_EQ(fetches(), 1u);
    queue.advance(Seconds(1));
    ai.refreshLimits(false);
    queue.runUntilIdle();
    EXPECT_EQ(fetches(), 2u);
    ai.refreshLimits(true);
    queue.runUntilIdle();
    EXPECT_EQ(fetches(), 3u) << "forced ignores the spacing";

    prefs.aiTools = std::vector<AITool>{AITool::codex};
    ai.refreshLimits(true);
    queue.runUntilIdle();
    EXPECT_EQ(fetches(), 3u) << "no fetch while Claude is not tracked";
    EXPECT_EQ(ai.claudeAccounts().size(), 1u);
}

TEST_F(AIUsageServiceTest, APassingFailureKeepsTheLimitsOnScreen) {
    ai.refreshLimits(true);
    queue.runUntilIdle();
    const auto good = ai.claudeAccounts();
    answer = std::nullopt; // the network is gone
    ai.refreshLimits(true);
    queue.runUntilIdle();
    EXPECT_EQ(ai.claudeAccounts(), good);
    answer = HttpResponse{401, ""};
    credentials.items["Claude Code-credentials"].secret =
        R"({"claudeAiOauth":{"accessToken":"t","expiresAt":9e12}})";
    ai.refreshLimits(true);
    queue.runUntilIdle();
    EXPECT_EQ(ai.claudeAccounts()[0].state.kind, Kind::signedOut) << "signing out shows at once";
    credentials.items.clear();
    ai.refreshLimits(true);
    queue.runUntilIdle();
    EXPECT_TRUE(ai.claudeAccounts().empty());
}

TEST_F(AIUsageServiceTest, TheStoreEndsAFetchUnderWayBeforeItGoes) {
    // A slow answer that only a cancel cuts short; the store's ports outlive it here, as they do not
    // at quit.
    std::atomic<bool> inRequest{false};
    http.handler = [&](const HttpRequest& r) -> std::optional<HttpResponse> {
        inRequest = true;
        for (int i = 0; i < 3000 && !(r.cancelled && r.cancelled->load()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        inRequest = false;
        return std::nullopt;
    };
    auto store = std::make_unique<AIUsageService>(queue, prefs, credentials, http);
    queue.holdBackground = true;
    store->refreshLimits(true);
    std::thread worker([&] { queue.runBackground(); });
    while (!inRequest) std::this_thread::yield();
    store.reset();
    EXPECT_FALSE(inRequest) << "the fetch went on using the ports after the store was gone";
    worker.join();

    // Work that starts only after the store went touches nothing.
    store = std::make_unique<AIUsageService>(queue, prefs, credentials, http);
    const int reads = credentials.reads;
    store->refreshLimits(true);
    store.reset();
    EXPECT_EQ(queue.runBackground(), 1);
    EXPECT_EQ(credentials.reads, reads);
}

TEST_F(AIUsageServiceTest, MergeTable) {
    const auto failed = ClaudeLimitsState::failed();
    struct Case {
        const char* name;
        std::vector<ClaudeAccount> current, fetched, want;
    } cases[] = {
        {"failed keeps ok", {account("a", ok(10))}, {account("a", failed)}, {account("a", ok(10))}},
        {"expired replaces ok",
         {account("a", ok(10))},
         {account("a", ClaudeLimitsState::expired())},
         {account("a", ClaudeLimitsState::expired())}},
        {"signed out replaces ok",
         {account("a", ok(10))},
         {account("a", ClaudeLimitsState::signedOut())},
         {account("a", ClaudeLimitsState::signedOut())}},
        {"failed over failed", {account("a", failed)}, {account("a", failed)}, {account("a", failed)}},
        {"missing is dropped, fetched order kept",
         {account("a", ok(1)), account("b", ok(2))},
         {account("c", ok(3)), account("b", failed)},
         {account("c", ok(3)), account("b", ok(2))}},
        {"the first current account of an id counts",
         {account("a", failed), account("a", ok(5))},
         {account("a", failed)},
         {account("a", failed)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AIUsageService::merge(c.current, c.fetched), c.want) << c.name;
}

TEST_F(AIUsageServiceTest, HiddenAccountsLeaveTheShownListAtOnce) {
    ai.setDemo(std::nullopt, {account("a", ok(1)), account("b", ok(2)), account("c", ok(3))});
    prefs.hiddenClaudeAccounts = std::vector<std::string>{"b", "B", "zzz"};
    const auto shown = ai.shownClaudeAccounts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].id, "a");
    EXPECT_EQ(shown[1].id, "c");
    EXPECT_EQ(ai.claudeAccounts().size(), 3u);
}

TEST_F(AIUsageServiceTest, WatchingReadsAtOnceThenEveryMinute) {
    fs::create_directories(home + "/.codex/sessions");
    int passes = 0;
    auto sub = ai.loading.changes([&](bool v) { passes += v; });
    ai.startWatching();
    ai.startWatching();
    queue.runUntilIdle();
    EXPECT_EQ(passes, 1) << "the second start finds the first pass still running";
    EXPECT_EQ(fetches(), 1u);
    EXPECT_EQ(queue.pendingCount(), 1u) << "one timer";
    ASSERT_TRUE(ai.codex());
    EXPECT_EQ(*ai.codex(), CodexUsage{});

    queue.advance(Seconds(60));
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(fetches(), 1u) << "60 s after a fetch, the limits wait";
    queue.advance(Seconds(60));
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(fetches(), 2u);

    ai.stopWatching();
    ai.stopWatching();
    queue.advance(Seconds(600));
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(queue.pendingCount(), 0u);
}

TEST_F(AIUsageServiceTest, ALogPassRunsAloneAndPublishesAbsenceToo) {
    queue.holdBackground = true;
    prefs.aiTools = std::vector<AITool>{AITool::codex};
    ai.refresh();
    ai.refresh();
    EXPECT_TRUE(ai.loading());
    EXPECT_EQ(queue.runBackground(), 1);
    queue.runUntilIdle();
    EXPECT_FALSE(ai.loading());
    EXPECT_EQ(ai.codex(), std::nullopt); // no Codex sessions folder
}

TEST_F(AIUsageServiceTest, DemoValuesStay) {
    CodexUsage usage{CodexLimits{queue.now(), "plus", RateWindow{12, 300, {}}, std::nullopt}, queue.now()};
    ai.setDemo(usage, {account("demo@example.com", ok(42))});
    EXPECT_TRUE(ai.checkedClaude());
    ai.startWatching();
    queue.advance(Seconds(300));
    EXPECT_FALSE(ai.loading());
    EXPECT_EQ(queue.pendingCount(), 0u);
    EXPECT_EQ(fetches(), 0u);
    EXPECT_EQ(ai.codex(), usage);
    EXPECT_EQ(ai.claudeAccounts().size(), 1u);
}

TEST(AIUsageServiceLifetime, ResultsAfterTheStoreIsGoneAreDropped) {
    FakeMainQueue queue;
    FakeDefaultsStore defaults;
    Prefs prefs{defaults, [] { return Prefs::ToolsOnMachine{}; }};
    FakeCredentialStore credentials;
    FakeHttp http;
    queue.holdBackground = true;
    {
        AIUsageService ai{queue, prefs, credentials, http};
        ai.refresh();
    }
    EXPECT_EQ(queue.runBackground(), 2); // the pass and the fetch still run, holding their reader and fetcher
    queue.runUntilIdle();
}

#include "Model/Shell/AppModel.h"
#include "Model/Shell/AppModelPorts.h"
#include "Model/Shell/Prefs.h"

TEST(AIUsageServiceInAppModel, CreatedWithThePortsAndNeverStartedByTheModel) {
    FakeMainQueue queue;
    FakeDefaultsStore defaults;
    Prefs prefs{defaults, [] { return Prefs::ToolsOnMachine{}; }};
    FakeCredentialStore credentials;
    FakeHttp http;
    FakeHubPorts fakes;
    AppModel::Ports ports = fakes.ports();
    ports.credentials = &credentials;
    ports.http = &http;
    AppModel app{queue, prefs, ports};
    app.start();
    queue.advance(Seconds(600));
    EXPECT_FALSE(app.ai->isWatching());
    EXPECT_FALSE(app.ai->checkedClaude());
    EXPECT_EQ(credentials.reads, 0);
    // The card's refresh reaches the ports it was given.
    credentials.items["Claude Code-credentials"] = {
        "me", R"({"claudeAiOauth":{"accessToken":"t","expiresAt":9e12}})"};
    http.answers.push_back(HttpResponse{200, kLimits});
    app.ai->refreshLimits(true);
    queue.runUntilIdle();
    EXPECT_EQ(http.requests.size(), 1u);
    EXPECT_TRUE(app.ai->checkedClaude());

    AppModel::Ports withoutHttp = fakes.ports();
    withoutHttp.http = nullptr;
    EXPECT_DEATH((AppModel{queue, prefs, withoutHttp}), "without its port http")
        << "never made without its ports";
}
