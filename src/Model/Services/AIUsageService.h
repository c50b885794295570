#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "Core/AIUsage.h"
#include "Core/Published.h"
#include "Model/Services/ClaudeLimitsFetcher.h"
#include "Model/Services/LogReader.h"
#include "Model/Shell/Prefs.h"
#include "Ports/CredentialStore.h"
#include "Ports/Http.h"
#include "Ports/MainQueue.h"

namespace vanto {

// The store of the AI tools' usage: the Codex usage read from its session logs and the Claude Code
// accounts with their limits. Nothing is read or fetched until a view asks. At most one log pass
// and one limits fetch run at a time, unforced fetches are spaced more than 110 s apart, and a good
// reading of an account stays on screen when a later fetch for it fails. Main thread only; the
// passes and fetches run on the queue's background threads.
class AIUsageService {
public:
    AIUsageService(MainQueue& queue, Prefs& prefs, CredentialStore& credentials, Http& http);
    ~AIUsageService();
    AIUsageService(const AIUsageService&) = delete;
    AIUsageService& operator=(const AIUsageService&) = delete;

    // Whether Claude Code or Codex is on this machine: a Claude Code projects folder or the Codex
    // sessions folder exists. Looked up anew on every call; no side effects.
    static bool toolsFound();

    Published<std::optional<CodexUsage>> codex{};
    Published<bool> loading{false};
    Published<std::vector<ClaudeAccount>> claudeAccounts{};
    // Some limits fetch has finished (or demo values were set): "no account" is then an answer.
    Published<bool> checkedClaude{false};
    Published<bool> fetchingLimits{false};

    // The accounts without those the user hid, in the same order; worked out on every call.
    std::vector<ClaudeAccount> shownClaudeAccounts() const;

    // Reads and asks at once, then every 60 s until stopWatching(); a second call adds no timer.
    // Does nothing once demo values are set.
    void startWatching();
    // Stops the timer; work under way finishes normally.
    void stopWatching();
    bool isWatching() const { return m_timer.isPending(); }
    // Asks for the limits unforced, then starts a log pass unless one runs.
    void refresh();
    // Starts a limits fetch while Claude is tracked, none runs, and (unless forced) more than
    // 110 s have passed since the last one finished.
    void refreshLimits(bool force);
    // Fixes the published values for demo pictures; from then on watching does nothing.
    void setDemo(std::optional<CodexUsage> codexUsage, std::vector<ClaudeAccount> accounts);
    bool isDemo() const { return m_demo; }

    // A fetch's accounts merged into the current ones: a failed account keeps an earlier ok reading
    // of the same id in its place; accounts the fetch did not return are dropped.
    static std::vector<ClaudeAccount> merge(const std::vector<ClaudeAccount>& current,
                                            const std::vector<ClaudeAccount>& fetched);

private:
    MainQueue& m_queue;
    Prefs& m_prefs;
    // Shared with the background work, which holds them until it finishes.
    std::shared_ptr<LogReader> m_reader;
    std::shared_ptr<ClaudeLimitsFetcher> m_fetcher;
    std::optional<TimePoint> m_limitsFetched; // none: the distant past
    WorkItem m_timer;
    bool m_demo = false;
    // Results posted back from the background do nothing once the store is gone.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);

    // The limits fetch uses the credential store and the web client, which the store does not own:
    // the store's end cancels a fetch under way and waits for it, and a fetch that starts later
    // does nothing.
    struct FetchGate {
        std::mutex lock;
        std::condition_variable idle;
        int running = 0;
        bool closed = false;
        bool enter();
        void leave();
        void closeAndWait();
    };
    std::shared_ptr<FetchGate> m_fetches = std::make_shared<FetchGate>();
};

} // namespace vanto
