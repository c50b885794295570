#pragma once

#include <cstddef>
#include <string>

namespace vanto {

// Small file-system steps shared by the writers of the user's files.
namespace PosixFile {
// Writes every byte, retrying short writes and interruptions. False on an error (errno tells).
bool writeAll(int fd, const void* data, std::size_t size);
// mkdir -p, giving the folders it makes mode 0700 (they may hold pasted secrets); existing
// folders are left as they are. On failure, the reason goes to error.
bool makeFolders(const std::string& folder, std::string* error);
// The folder part of a path: "/" for "/x", "." for a bare name.
std::string parentOf(const std::string& path);
} // namespace PosixFile

} // namespace vanto
