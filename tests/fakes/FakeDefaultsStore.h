#pragma once

#include <map>
#include <string>
#include <vector>

#include "Ports/DefaultsStore.h"

namespace vanto::test {

// Settings in memory. Tests seed values, read back every write in order, and can make the store
// report itself unavailable.
class FakeDefaultsStore final : public DefaultsStore {
public:
    ~FakeDefaultsStore() override;
    FakeDefaultsStore() = default;
    explicit FakeDefaultsStore(nlohmann::json seed) {
        for (auto it = seed.begin(); it != seed.end(); ++it)
            m_values[it.key()] = it.value();
    }

    bool available() const override { return isAvailable; }
    std::optional<nlohmann::json> value(std::string_view key) const override {
        auto it = m_values.find(std::string(key));
        if (it == m_values.end()) return std::nullopt;
        return it->second;
    }
    void set(std::string_view key, nlohmann::json value) override {
        writes.emplace_back(std::string(key), value);
        m_values[std::string(key)] = std::move(value);
    }
    std::vector<std::string> keys() const override {
        std::vector<std::string> out;
        for (const auto& [k, v] : m_values)
            out.push_back(k);
        return out;
    }

    // Seeds a value without counting it as a write.
    void seed(const std::string& key, nlohmann::json value) { m_values[key] = std::move(value); }
    nlohmann::json all() const {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [k, v] : m_values)
            out[k] = v;
        return out;
    }

    bool isAvailable = true;
    std::vector<std::pair<std::string, nlohmann::json>> writes;

private:
    std::map<std::string, nlohmann::json> m_values;
};

} // namespace vanto::test
