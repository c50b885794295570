#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Core/AIUsage.h"
#include "Ports/MainQueue.h"

namespace vanto {

// Finds the folders Claude Code and Codex keep on this machine, and reads the Codex session logs
// incrementally: each pass takes in only what was appended to each log since the previous one and
// keeps the newest Codex limits and the replies of the last 8 days. The logs belong to Codex: they
// are only ever opened for reading, and may grow, shrink or vanish between passes.
class LogReader {
public:
    // The Claude Code "projects" folders that exist, in order: each entry of CLAUDE_CONFIG_DIR (split
    // at commas, empty pieces skipped, taken as written), then ~/.config/claude, then every ~/.claude
    // and ~/.claude-* in name order; a folder reached twice is listed once, at its first place.
    // Empty when Claude Code is not found.
    static std::vector<std::filesystem::path> claudeRoots();
    // The Codex "sessions" folder of $CODEX_HOME (when set) or of ~/.codex, when it exists.
    static std::optional<std::filesystem::path> codexRoot();
    // The user's home folder: $HOME, else the password database's entry; empty when neither says.
    static std::filesystem::path homeFolder();

    static constexpr std::chrono::seconds lookBack{691200}; // 8 days
    static constexpr std::size_t leftoverLimit = 4000000;
    static constexpr std::string_view codexMarker = "token_count";

    // How far one log has been taken in.
    struct FileState {
        std::uint64_t offset = 0;
        std::string leftover; // the bytes after the last line feed: the start of an unfinished line
    };
    // What the last pass did, for tests and measurements.
    struct PassStats {
        std::size_t filesOpened = 0;
        std::uint64_t bytesRead = 0;
        std::size_t linesHandled = 0;
    };

    explicit LogReader(const MainQueue& clock) : m_clock(clock) {}
    LogReader(const LogReader&) = delete;
    LogReader& operator=(const LogReader&) = delete;

    // One pass over the logs modified in the last 8 days; nothing when there is no Codex sessions
    // folder. Blocks while it reads: call it off the main thread. Passes never overlap.
    std::optional<CodexUsage> read();

    // The ".jsonl" files below the folder (hidden files and folders skipped) modified at or after
    // the date, in walk order. An unwalkable folder gives none.
    static std::vector<std::filesystem::path> jsonl(const std::filesystem::path& folder,
                                                    std::chrono::system_clock::time_point modifiedSince);
    // Reads what the file gained since its recorded state and hands every complete line that
    // contains the marker, without its line feed, to the handler.
    void readNew(const std::filesystem::path& file, std::string_view marker,
                 const std::function<void(std::string_view line)>& handler);

    PassStats lastPass() const;
    std::optional<FileState> state(const std::filesystem::path& file) const;

private:
    // As readNew, on a file already opened (or -1 when it could not be).
    void readNewLocked(const std::string& path, int fd, std::string_view marker,
                       const std::function<void(std::string_view line)>& handler);
    // Takes in what one opened file gained since `state`, which it then updates; touches nothing shared.
    static void readFile(int fd, std::string_view marker, FileState& state, PassStats& stats,
                         const std::function<void(std::string_view line)>& handler);
    // One log a pass takes in, and what came of it.
    struct LogJob;
    // Reads every job's file, on several threads when `spread`.
    static void takeIn(std::vector<LogJob>& jobs, bool spread);

    const MainQueue& m_clock;
    mutable std::mutex m_lock;                          // held for a whole pass
    std::unordered_map<std::string, FileState> m_files; // entries are added or replaced, never removed
    std::vector<UsageEntry> m_codexEntries;
    std::optional<CodexLimits> m_codexLimits;
    PassStats m_stats;
};

} // namespace vanto
