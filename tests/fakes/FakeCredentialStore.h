#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Ports/CredentialStore.h"

namespace vanto::test {

// Sign-in items in memory, keyed by service name. Records every read and write; a test can fail
// writes or change an item behind the reader's back (onRead runs before each secret read).
class FakeCredentialStore final : public CredentialStore {
public:
    ~FakeCredentialStore() override;
    struct Item {
        std::string account;
        std::string secret;
    };
    struct Write {
        std::string service, account, value;
        friend bool operator==(const Write&, const Write&) = default;
    };

    bool available() const override { return true; }

    std::optional<std::string> secret(const CredentialItem& item) override {
        ++reads;
        if (onRead) onRead(item.service, reads);
        auto it = items.find(item.service);
        if (it == items.end()) return std::nullopt;
        return it->second.secret;
    }
    std::optional<std::string> account(const CredentialItem& item) override {
        auto it = items.find(item.service);
        if (it == items.end() || it->second.account.empty()) return std::nullopt;
        return it->second.account;
    }
    bool setSecret(const CredentialItem& item, const std::string& account,
                   const std::string& value) override {
        writes.push_back({item.service, account, value});
        if (failWrites) return false;
        items[item.service] = {account, value};
        return true;
    }

    std::map<std::string, Item> items;
    std::vector<Write> writes;
    int reads = 0;
    bool failWrites = false;
    std::function<void(const std::string& service, int readCount)> onRead;
};

} // namespace vanto::test
