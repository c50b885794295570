#pragma once

namespace vanto {

// The store of the AI tools' usage limits.
class AIUsageService {
public:
    // Whether Claude Code or Codex is on this machine: a Claude Code projects folder or the Codex
    // sessions folder exists. Looked up anew on every call; no side effects.
    static bool toolsFound();
};

} // namespace vanto
