#pragma once

#include "Ports/LoginItem.h"

namespace vanto {

// Switches launching at login; a failure is only logged.
namespace LaunchAtLogin {
void set(LoginItem& item, bool on);
}

} // namespace vanto
