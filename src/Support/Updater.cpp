/*
 * Gives the application's version text, or "Development" when kVersion is empty.
 */
#include "Support/Updater.h"

#include "Support/Version.h"

namespace vanto {

std::string AppUpdater::currentVersion() {
    const std::string v = kVersion;
    return v.empty() ? "Development" : v;
}

} // namespace vanto
