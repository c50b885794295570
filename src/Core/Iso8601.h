#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace vanto::Iso8601 {

// Reads an internet date and time: "2026-03-02T09:00:00Z", "2026-03-02T10:00:00+01:00", with or
// without fractional seconds ("...00.250Z"). Anything else gives nothing.
std::optional<std::chrono::system_clock::time_point> parse(std::string_view text);

} // namespace vanto::Iso8601
