#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace vanto {

// Finds the folders Claude Code and Codex keep on this machine. Both functions only look at the
// file system and the environment, never fail, and may be called from any thread.
class LogReader {
public:
    // The Claude Code "projects" folders that exist, in order: each entry of CLAUDE_CONFIG_DIR (split
    // at commas, empty pieces skipped, taken as written), then ~/.config/claude, then every ~/.claude
    // and ~/.claude-* in name order; a folder reached twice is listed once, at its first place.
    // Empty when Claude Code is not found.
    static std::vector<std::filesystem::path> claudeRoots();
    // The Codex "sessions" folder of $CODEX_HOME (when set) or of ~/.codex, when it exists.
    static std::optional<std::filesystem::path> codexRoot();
};

} // namespace vanto
