/*
 * Relies on LogReader's folder lookups, asking for Codex only when Claude Code has none.
 */
#include "Features/AIUsageService.h"

#include "Features/LogReader.h"

namespace vanto {

bool AIUsageService::toolsFound() {
    if (!LogReader::claudeRoots().empty()) return true;
    return LogReader::codexRoot().has_value();
}

} // namespace vanto
