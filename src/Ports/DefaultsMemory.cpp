/*
 * Keeps the settings in a sorted map; reads return copies, so changing a result leaves the stored
 * value alone.
 */
#include "Ports/DefaultsMemory.h"

namespace vanto {

DefaultsMemory::DefaultsMemory(const nlohmann::json& seed) {
    if (!seed.is_object()) return;
    for (auto it = seed.begin(); it != seed.end(); ++it)
        m_values.emplace(it.key(), it.value());
}

std::optional<nlohmann::json> DefaultsMemory::value(std::string_view key) const {
    // The map's std::less<> lets a string_view be looked up without building a string.
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

void DefaultsMemory::set(std::string_view key, nlohmann::json value) {
    m_values.insert_or_assign(std::string(key), std::move(value));
}

std::vector<std::string> DefaultsMemory::keys() const {
    std::vector<std::string> out;
    out.reserve(m_values.size());
    // Map iteration is sorted by key, which gives the name order.
    for (const auto& entry : m_values)
        out.push_back(entry.first);
    return out;
}

} // namespace vanto
