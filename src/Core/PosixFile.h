#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vanto {

// Small file-system steps shared by the writers of the user's files.
namespace PosixFile {
// Writes every byte, retrying short writes and interruptions. False on an error (errno tells).
bool writeAll(int fd, const void* data, std::size_t size);
// mkdir -p, giving the folders it makes mode 0700 (they may hold pasted secrets); existing
// folders are left as they are. On failure, the reason goes to error.
bool makeFolders(const std::string& folder, std::string* error);

// How far a replacement is on the disk once replaceFile returns. Both replace in one step: a reader,
// and a file left after a crash of the program, hold the old content or the new, never a mix.
enum class Durability {
    // The replacement is handed to the system but not waited for, so a crash of the whole system
    // right after may bring back the old content: for files rewritten often under a time budget.
    atomic,
    // The new content and the file's name are on the disk before the call returns.
    synced,
};
struct ReplaceOptions {
    unsigned mode = 0600;  // of the new file
    bool keepMode = false; // an existing file keeps its own mode instead
    Durability durability = Durability::synced;
    std::function<void()> beforeReplace; // runs once the new content is written (tests)
};
// Replaces the whole file with content, through a temporary file beside it and a rename; the folder
// must exist. On failure the old file is untouched, no temporary file is left, and the reason is
// answered.
std::optional<std::string> replaceFile(const std::string& path, std::string_view content,
                                       const ReplaceOptions& options = {});
// The folder part of a path: "/" for "/x", "." for a bare name.
std::string parentOf(const std::string& path);
} // namespace PosixFile

} // namespace vanto
