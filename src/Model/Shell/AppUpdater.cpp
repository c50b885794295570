/*
 * Copies the build's version constant into a string to test it for emptiness.
 */
#include "Model/Shell/AppUpdater.h"

#include "Core/Version.h"

namespace vanto {

std::string AppUpdater::currentVersion() {
    const std::string v = kVersion;
    return v.empty() ? "Development" : v;
}

} // namespace vanto
