#pragma once

#include <string>

#include "Ports/CredentialStore.h"

namespace vanto {

// The outside tool's sign-ins as it keeps them here: the secret JSON in ".credentials.json" inside
// each configuration folder, readable by the user alone. Writes replace the file atomically (a new
// file of mode 0600 beside it, synced, then renamed over it), so a reader sees the old secret or the
// new one, never half of either. The account is the user's login name.
class CredentialFile final : public CredentialStore {
public:
    static std::string fileIn(const std::string& folder) { return folder + "/.credentials.json"; }

    bool available() const override { return true; }
    std::optional<std::string> secret(const CredentialItem& item) override;
    std::optional<std::string> account(const CredentialItem& item) override;
    bool setSecret(const CredentialItem& item, const std::string& account, const std::string& value) override;
};

} // namespace vanto
