#pragma once

#include <cstdint>
#include <vector>

namespace vanto {

// Raw bytes: bookmark data, image data.
using Bytes = std::vector<std::uint8_t>;

} // namespace vanto
