#pragma once

#include "Platform/CredentialStore.h"

namespace vanto {

// Where no credential store was provided: no sign-in is found and nothing can be written.
class UnavailableCredentialStore final : public CredentialStore {
public:
    bool available() const override { return false; }
    std::optional<std::string> secret(const CredentialItem&) override { return std::nullopt; }
    std::optional<std::string> account(const CredentialItem&) override { return std::nullopt; }
    bool setSecret(const CredentialItem&, const std::string&, const std::string&) override { return false; }
};

} // namespace vanto
