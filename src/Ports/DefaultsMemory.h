#pragma once

#include <map>
#include <string>
#include <vector>

#include "Ports/DefaultsStore.h"

namespace vanto {

// Settings that live only as long as the process: it starts from a copy of other values and keeps
// every change in memory, so nothing anyone else reads is ever touched.
class DefaultsMemory : public DefaultsStore {
public:
    DefaultsMemory() = default;
    // The members of a JSON object become the stored keys; anything else starts empty.
    explicit DefaultsMemory(const nlohmann::json& seed);

    // Changes never outlast the process, which is what a caller choosing this store wants.
    bool available() const override { return true; }
    std::optional<nlohmann::json> value(std::string_view key) const override;
    void set(std::string_view key, nlohmann::json value) override;
    std::vector<std::string> keys() const override;

private:
    std::map<std::string, nlohmann::json, std::less<>> m_values;
};

} // namespace vanto
