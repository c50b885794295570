/*
 * Passes the request on and, if it fails, logs the error text the login item filled in.
 */
#include "Model/Shell/LaunchAtLogin.h"

#include "Core/Log.h"

namespace vanto::LaunchAtLogin {

void set(LoginItem& item, bool on) {
    std::string error;
    if (!item.setRegistered(on, error))
        Log::error(std::string("launch at login ") + (on ? "on" : "off") + " failed: " + error);
}

} // namespace vanto::LaunchAtLogin
