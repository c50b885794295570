#pragma once

#include <optional>
#include <string>

#include "Core/Bytes.h"

namespace vanto {

// What the shelf keeps to find a file again after it was renamed: a small versioned record of
// the path and the file's identity (device, inode and, where the file system has one, birth
// time, which tells a reused inode number from the original file). Stored as compact JSON bytes.
namespace FileBookmark {
// The bookmark of the file or folder at an absolute UTF-8 path; nothing when the file cannot be
// examined or the path is no UTF-8 (the shelf file can only hold text paths).
std::optional<Bytes> make(const std::string& path);

struct Resolved {
    std::string path;
    // The bookmark no longer describes the file exactly (renamed, or replaced at its path) and
    // should be made again.
    bool stale = false;
};
// Finds the file again without mounting anything: at its recorded path, or under a new name in
// the same folder. Nothing when the file is gone or the bytes are no bookmark of ours (a
// bookmark made elsewhere is left to its stored path).
std::optional<Resolved> resolve(const Bytes& bookmark);

// True when something exists at the path (following symbolic links, never mounting).
bool exists(const std::string& path);
} // namespace FileBookmark

} // namespace vanto
