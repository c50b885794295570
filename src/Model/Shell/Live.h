#pragma once

namespace vanto {

// The persistent activity beside the closed notch.
enum class Live { none, media, timer, charging, awake };

} // namespace vanto
