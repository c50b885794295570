#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vanto::Base64 {

std::string encode(std::string_view bytes);
// Decodes standard Base64. Characters outside the alphabet are skipped when `lenient`, refused
// otherwise. Padding is optional. Returns nothing for input that cannot be whole bytes.
std::optional<std::string> decode(std::string_view text, bool lenient);

} // namespace vanto::Base64
