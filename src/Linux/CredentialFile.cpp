/*
 * Keeps a secret as a text file in the item's folder: secret() reads it, setSecret() replaces it,
 * and account() names the user running the program if the file exists. Nothing is cached, so each
 * call works on the file as it is at that moment.
 */
#include "Linux/CredentialFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Core/Log.h"
#include "Core/PosixFile.h"

namespace vanto {

namespace {

bool isUtf8(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        const unsigned char c = *p;
        int n = 0;
        unsigned min = 0;
        unsigned cp = 0;
        if (c < 0x80) {
            ++p;
            continue;
        }
        if ((c & 0xE0) == 0xC0) {
            n = 1;
            cp = c & 0x1F;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0F;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07;
            min = 0x10000;
        } else
            return false;
        // The lead byte promises n more bytes; a sequence cut off by the end of the text is
        // refused before they are read.
        if (end - p <= n) return false;
        for (int i = 1; i <= n; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // The minimum refuses overlong forms: C0 AF decodes to 0x2F, below 0x80. Surrogates and
        // values past 0x10FFFF are refused too.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        p += n + 1;
    }
    return true;
}

std::string trimmed(const std::string& s) {
    const char* ws = " \t\r\n\v\f";
    const auto first = s.find_first_not_of(ws);
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(ws) - first + 1);
}

std::optional<std::string> readAll(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string out;
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            // Text read before the error is dropped, so a partial secret is never returned.
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, size_t(n));
    }
    ::close(fd);
    return out;
}

} // namespace

std::optional<std::string> CredentialFile::secret(const CredentialItem& item) {
    auto text = readAll(fileIn(item.folder));
    // A missing or badly encoded file gives nothing, but an empty one gives an empty string.
    if (!text || !isUtf8(*text)) return std::nullopt;
    return trimmed(*text);
}

std::optional<std::string> CredentialFile::account(const CredentialItem& item) {
    struct stat st {};
    if (::stat(fileIn(item.folder).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    // The entry lies in storage owned by the C library, so the name is copied on return.
    const passwd* pw = ::getpwuid(::geteuid());
    if (!pw || !pw->pw_name || !*pw->pw_name) return std::nullopt;
    return std::string(pw->pw_name);
}

// The account isn't stored; account() takes it from the effective user instead.
bool CredentialFile::setSecret(const CredentialItem& item, const std::string& /*account*/,
                               const std::string& value) {
    // Synced with its folder: a renewed sign-in lost to a crash would sign the tool out.
    if (auto failure = PosixFile::replaceFile(fileIn(item.folder), value)) {
        Log::error("couldn't save the Claude Code sign-in: " + *failure);
        return false;
    }
    return true;
}

} // namespace vanto
