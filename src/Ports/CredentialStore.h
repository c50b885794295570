#pragma once

#include <optional>
#include <string>

namespace vanto {

// One sign-in item of an outside tool: the keychain-style service name that identifies it and the
// configuration folder it belongs to. Backends key the item by whichever of the two they need.
struct CredentialItem {
    std::string service;
    std::string folder;
    friend bool operator==(const CredentialItem&, const CredentialItem&) = default;
};

// The outside tool's stored sign-in secrets. Failure looks like absence: no secret, no account, or
// a write that answers false and leaves the stored secret as it was. Secrets are never logged.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    virtual bool available() const = 0;
    // The item's secret text, trimmed of white space and line ends at both ends; nothing when the
    // item is missing, unreadable or not UTF-8.
    virtual std::optional<std::string> secret(const CredentialItem& item) = 0;
    // The account name the item is stored under; nothing when there is no item.
    virtual std::optional<std::string> account(const CredentialItem& item) = 0;
    // Creates or replaces the item's secret with exactly this text; false on failure.
    virtual bool setSecret(const CredentialItem& item, const std::string& account,
                           const std::string& value) = 0;
};

} // namespace vanto
