/*
 * Puts new content in place of a file through a temporary one: it is filled, closed and renamed
 * over the target, and only then is the folder synced if asked. A failure at any step before the
 * rename removes the temporary file and leaves the target alone. System errors reach the caller as
 * text, except from writeAll, which leaves them in errno.
 */
#include "Core/PosixFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vanto::PosixFile {

bool writeAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, p + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            // A write that returns 0 sets no errno, and trying again could loop forever.
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string parentOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool makeFolders(const std::string& folder, std::string* error) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        *error = "\"" + folder + "\" is not a folder";
        return false;
    }
    // Parents come first: with only "/a" there, "/a/b/c" makes "/a/b" and then itself. "/" and "."
    // are their own parents, so the recursion must stop at them.
    if (folder != "/" && folder != "." && !makeFolders(parentOf(folder), error)) return false;
    // EEXIST passes because another process may have made the folder since the stat.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        *error = std::strerror(errno);
        return false;
    }
    return true;
}

namespace {

// A rename is on the disk only once its folder is.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::optional<std::string> replaceFile(const std::string& path, std::string_view content,
                                       const ReplaceOptions& options) {
    const std::string folder = parentOf(path);
    const auto slash = path.rfind('/');
    // A rename cannot cross file systems, hence the same folder: "/a/b.json" gives
    // "/a/.b.json.XXXXXX".
    std::string temp = folder + "/." + path.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
    unsigned mode = options.mode;
    struct stat st {};
    if (options.keepMode && ::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;
    // mkostemp creates the file exclusively, readable by its owner only until its mode is set.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return std::string(std::strerror(errno));
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, content.data(), content.size()) &&
              (options.durability == Durability::atomic || ::fsync(fd) == 0);
    // Taken now, since close and unlink may change errno.
    int err = ok ? 0 : errno;
    // A close can report a late write error; an earlier error is kept.
    if (::close(fd) != 0 && ok) ok = false, err = errno;
    if (ok && options.beforeReplace) options.beforeReplace();
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false, err = errno;
    if (!ok) {
        ::unlink(temp.c_str());
        return std::string(err ? std::strerror(err) : "the file could not be written");
    }
    if (options.durability == Durability::synced) syncFolder(folder);
    return std::nullopt;
}

} // namespace vanto::PosixFile
