#include "Model/Services/AIUsageService.h"

#include <algorithm>

namespace vanto {

AIUsageService::AIUsageService(MainQueue& queue, Prefs& prefs, CredentialStore& credentials, Http& http)
    : m_queue(queue), m_prefs(prefs), m_reader(std::make_shared<LogReader>(queue)),
      m_fetcher(std::make_shared<ClaudeLimitsFetcher>(credentials, http, queue)) {}

AIUsageService::~AIUsageService() {
    m_timer.cancel();
    m_fetcher->cancel();
    m_fetches->closeAndWait();
}

bool AIUsageService::FetchGate::enter() {
    std::lock_guard g(lock);
    if (closed) return false;
    ++running;
    return true;
}

void AIUsageService::FetchGate::leave() {
    std::lock_guard g(lock);
    --running;
    idle.notify_all();
}

void AIUsageService::FetchGate::closeAndWait() {
    std::unique_lock g(lock);
    closed = true;
    idle.wait(g, [this] { return running == 0; });
}

bool AIUsageService::toolsFound() {
    if (!LogReader::claudeRoots().empty()) return true;
    return LogReader::codexRoot().has_value();
}

std::vector<ClaudeAccount> AIUsageService::shownClaudeAccounts() const {
    const auto& hidden = m_prefs.hiddenClaudeAccounts();
    std::vector<ClaudeAccount> shown;
    for (const auto& a : claudeAccounts())
        if (std::find(hidden.begin(), hidden.end(), a.id) == hidden.end()) shown.push_back(a);
    return shown;
}

void AIUsageService::startWatching() {
    if (m_demo) return;
    refresh();
    if (m_timer.isPending()) return;
    std::weak_ptr<int> alive = m_lifetime;
    m_timer = m_queue.every(
        Seconds(60),
        [this, alive] {
            if (alive.lock()) refresh();
        },
        Seconds(15));
}

void AIUsageService::stopWatching() {
    m_timer.cancel();
    m_timer = WorkItem();
}

void AIUsageService::refresh() {
    refreshLimits(false);
    if (loading()) return;
    loading = true;
    std::weak_ptr<int> alive = m_lifetime;
    auto reader = m_reader;
    m_queue.background([this, alive, reader, &queue = m_queue] {
        auto usage = reader->read();
        queue.post([this, alive, usage = std::move(usage)] {
            if (!alive.lock()) return;
            codex = usage;
            loading = false;
        });
    });
}

void AIUsageService::refreshLimits(bool force) {
    const auto& tools = m_prefs.aiTools();
    if (std::find(tools.begin(), tools.end(), AITool::claude) == tools.end()) return;
    if (fetchingLimits()) return;
    if (!force && m_limitsFetched && m_queue.now() - *m_limitsFetched <= std::chrono::seconds(110)) return;
    fetchingLimits = true;
    // The settings are read here, on the main thread; the fetch gets a copy.
    const ClaudeEndpoints endpoints{m_prefs.claudeTokenURL(), m_prefs.claudeUsageURL(),
                                    m_prefs.claudeClientID()};
    std::weak_ptr<int> alive = m_lifetime;
    auto fetcher = m_fetcher;
    m_queue.background([this, alive, fetcher, endpoints, gate = m_fetches, &queue = m_queue] {
        if (!gate->enter()) return;
        auto accounts = fetcher->fetchAll(endpoints);
        gate->leave();
        queue.post([this, alive, accounts = std::move(accounts)] {
            if (!alive.lock()) return;
            fetchingLimits = false;
            m_limitsFetched = m_queue.now();
            checkedClaude = true;
            claudeAccounts = merge(claudeAccounts(), accounts);
        });
    });
}

std::vector<ClaudeAccount> AIUsageService::merge(const std::vector<ClaudeAccount>& current,
                                                 const std::vector<ClaudeAccount>& fetched) {
    std::vector<ClaudeAccount> out;
    out.reserve(fetched.size());
    for (const auto& account : fetched) {
        if (account.state.kind == ClaudeLimitsState::Kind::failed) {
            auto old = std::find_if(current.begin(), current.end(),
                                    [&](const ClaudeAccount& a) { return a.id == account.id; });
            if (old != current.end() && old->state.kind == ClaudeLimitsState::Kind::ok) {
                out.push_back(*old);
                continue;
            }
        }
        out.push_back(account);
    }
    return out;
}

void AIUsageService::setDemo(std::optional<CodexUsage> codexUsage, std::vector<ClaudeAccount> accounts) {
    m_demo = true;
    claudeAccounts = std::move(accounts);
    checkedClaude = true;
    codex = std::move(codexUsage);
}

} // namespace vanto
