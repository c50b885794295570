#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vanto {

// The per-user store of the application's settings: one JSON value per key, kept with its kind
// (Boolean, integer, floating-point number, text, list, map), so a reader can tell a stored 7 from "7".
class DefaultsStore {
public:
    virtual ~DefaultsStore() = default;

    // False when changes cannot be kept beyond this run (the store could not be read safely, or its
    // place cannot be written). Reads and writes still work on the values in memory then; every
    // failed write is logged by the backend, and nothing is reported to the caller.
    virtual bool available() const = 0;

    // The stored value, or nothing when the key is absent.
    virtual std::optional<nlohmann::json> value(std::string_view key) const = 0;
    // Stores the value under the key, replacing what was there; the whole store is kept at once.
    virtual void set(std::string_view key, nlohmann::json value) = 0;
    // Every stored key, in name order.
    virtual std::vector<std::string> keys() const = 0;
};

} // namespace vanto
