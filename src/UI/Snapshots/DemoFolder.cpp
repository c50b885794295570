/*
 * Opens a private folder once, checks it and keeps the descriptor for the writes that follow. A
 * failure in the constructor is logged and leaves m_fd at -1, which makes usable() false and each
 * later write() return false.
 */
#include "UI/Snapshots/DemoFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Core/Log.h"
#include "Core/PosixFile.h"

namespace vanto {

DemoFolder::DemoFolder(std::string path) : m_path(std::move(path)) {
    if (::mkdir(m_path.c_str(), 0700) != 0 && errno != EEXIST) {
        Log::error("couldn't make the demo folder " + m_path + ": " + std::strerror(errno));
        return;
    }
    // Opened without following a link, then checked on the open folder itself, so nothing can be
    // swapped in between the check and the writes.
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        Log::error("refused the demo folder " + m_path + ": " + std::strerror(errno));
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) {
        Log::error("refused the demo folder " + m_path + ": it belongs to someone else");
        ::close(fd);
        return;
    }
    m_fd = fd;
}

DemoFolder::~DemoFolder() {
    if (m_fd >= 0) ::close(m_fd);
}

bool DemoFolder::write(const std::string& name, const std::string& contents) const {
    if (m_fd < 0 || name.find('/') != std::string::npos) return false;
    // O_NOFOLLOW covers only the last part of a path, which is why names with a slash are turned
    // away first.
    const int fd = ::openat(m_fd, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool ok = PosixFile::writeAll(fd, contents.data(), contents.size());
    // close stands first in the condition so that it runs even after a failed write.
    return ::close(fd) == 0 && ok;
}

} // namespace vanto
