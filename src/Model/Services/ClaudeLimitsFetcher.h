#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/AIUsage.h"
#include "Ports/CredentialStore.h"
#include "Ports/Http.h"
#include "Ports/MainQueue.h"

namespace vanto {

// The outcome of the limits fetch for one sign-in.
struct ClaudeLimitsState {
    enum class Kind { ok, expired, signedOut, failed };
    Kind kind = Kind::failed;
    ClaudeLimits limits;             // only for ok
    std::optional<std::string> plan; // only for ok: the sign-in's subscription type

    static ClaudeLimitsState ok(ClaudeLimits limits, std::optional<std::string> plan) {
        return {Kind::ok, std::move(limits), std::move(plan)};
    }
    static ClaudeLimitsState expired() { return {Kind::expired, {}, {}}; }
    static ClaudeLimitsState signedOut() { return {Kind::signedOut, {}, {}}; }
    static ClaudeLimitsState failed() { return {Kind::failed, {}, {}}; }

    friend bool operator==(const ClaudeLimitsState& a, const ClaudeLimitsState& b) {
        if (a.kind != b.kind) return false;
        return a.kind != Kind::ok || (a.limits == b.limits && a.plan == b.plan);
    }
};

// One Claude Code sign-in found on the machine.
struct ClaudeAccount {
    std::string id;    // the e-mail address in lower case, or the folder when there is none
    std::string label; // the part of the address before "@", or the folder's last component
    std::string folder;
    ClaudeLimitsState state;
    friend bool operator==(const ClaudeAccount&, const ClaudeAccount&) = default;
};

// Where the limits are asked for, and as whom. Settings, read on the main thread before each fetch.
struct ClaudeEndpoints {
    std::string tokenURL;
    std::string usageURL;
    std::string clientID;
};

// Finds every Claude Code sign-in, renews an access token about to expire (writing the renewed
// secret back where the tool keeps it, so the tool goes on working with it) and asks for each
// account's usage limits. Keeps nothing between calls; blocking, so called off the main thread.
class ClaudeLimitsFetcher {
public:
    struct Place {
        std::string folder;
        std::string service;    // the item's name in the credential store
        std::string configFile; // the account file, for the e-mail address
        CredentialItem item() const { return {service, folder}; }
        friend bool operator==(const Place&, const Place&) = default;
    };

    ClaudeLimitsFetcher(CredentialStore& store, Http& http, const MainQueue& clock)
        : m_store(store), m_http(http), m_clock(clock) {}

    // From any thread: a fetch under way ends soon, its accounts failed, and later ones end at once.
    // A renewal already sent is still answered and written back, so the renewed sign-in is not lost.
    void cancel() { m_cancelled->store(true); }
    bool cancelled() const { return m_cancelled->load(); }

    // One account per sign-in place that holds a readable secret, in the order of the places, one
    // account per id (a later ok reading replaces an earlier one; other later readings are dropped).
    std::vector<ClaudeAccount> fetchAll(const ClaudeEndpoints& endpoints);
    std::vector<ClaudeAccount> fetchAll(const ClaudeEndpoints& endpoints, const std::vector<Place>& places);

    // The sign-in places on this machine, from the Claude Code folders and the home folder.
    static std::vector<Place> places();
    static std::vector<Place> places(const std::vector<std::string>& projectsFolders,
                                     const std::string& home);
    // The e-mail address in an account file; nothing for a missing file, bad JSON or no address.
    static std::optional<std::string> email(const std::string& accountFile);

private:
    struct Credentials;
    enum class Renewal { renewed, signedOut, failed };

    std::optional<Credentials> credentials(const Place& place);
    Renewal renew(Credentials& held, const Place& place, const ClaudeEndpoints& endpoints);
    ClaudeLimitsState fetch(const Credentials& credentials, const ClaudeEndpoints& endpoints);
    ClaudeLimitsState fetchPlace(const Place& place, Credentials held, const ClaudeEndpoints& endpoints);

    CredentialStore& m_store;
    Http& m_http;
    const MainQueue& m_clock;
    std::shared_ptr<std::atomic<bool>> m_cancelled = std::make_shared<std::atomic<bool>>(false);
};

} // namespace vanto
