/*
 * Remembers a file by path and identity and finds it again after a rename within its folder.
 * make() writes both as JSON; resolve() parses them, looks at the recorded path first and scans
 * the parent folder only when nothing is there. Both sides get identities from identityAt(), which
 * is what makes stored and fresh values comparable.
 */
#include "Core/FileBookmark.h"

#include <dirent.h>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "Core/Utf8.h"

namespace vanto::FileBookmark {

namespace {
// parse() refuses any other number, so raising this makes existing bookmarks unreadable.
constexpr int version = 1;
// A rename is looked for only among this many neighbours, so a huge folder cannot stall the
// main thread.
constexpr int scanLimit = 2000;

struct Identity {
    std::uint64_t dev = 0;
    std::uint64_t ino = 0;
    // The two birth time parts are set together or not at all. Equality compares them too, so an
    // identity with a birth time never equals one without.
    std::optional<std::int64_t> btimeSec;
    std::optional<std::uint32_t> btimeNsec;
    bool operator==(const Identity&) const = default;
};

std::optional<Identity> identityAt(int dirFd, const char* path) {
    struct statx stx {};
    // Symbolic links are followed, so the identity is that of the target.
    if (::statx(dirFd, path, AT_NO_AUTOMOUNT | AT_STATX_SYNC_AS_STAT, STATX_INO | STATX_BTIME, &stx) != 0)
        return std::nullopt;
    Identity id;
    id.dev = makedev(stx.stx_dev_major, stx.stx_dev_minor);
    id.ino = stx.stx_ino;
    // Not every file system reports a birth time; the mask tells whether the field was filled in.
    if (stx.stx_mask & STATX_BTIME) {
        id.btimeSec = stx.stx_btime.tv_sec;
        id.btimeNsec = stx.stx_btime.tv_nsec;
    }
    return id;
}

struct Record {
    std::string path;
    Identity identity;
};

std::optional<Record> parse(const Bytes& bytes) {
    // The last argument turns exceptions off: malformed input gives a discarded value, which fails
    // the object test below.
    auto j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!j.is_object()) return std::nullopt;
    auto field = [&](const char* key) -> const nlohmann::json* {
        auto it = j.find(key);
        return it == j.end() ? nullptr : &*it;
    };
    const auto* v = field("vantoBookmark");
    const auto* path = field("path");
    const auto* dev = field("dev");
    const auto* ino = field("ino");
    if (!v || !v->is_number_integer() || v->get<int>() != version) return std::nullopt;
    if (!path || !path->is_string() || !dev || !dev->is_number_unsigned() || !ino || !ino->is_number_unsigned())
        return std::nullopt;
    Record r;
    r.path = path->get<std::string>();
    // Also guarantees the slash that parentOf() relies on.
    if (r.path.empty() || r.path[0] != '/') return std::nullopt;
    r.identity.dev = dev->get<std::uint64_t>();
    r.identity.ino = ino->get<std::uint64_t>();
    const auto* bs = field("btime");
    const auto* bn = field("btimeNsec");
    if (bs && bs->is_number_integer() && bn && bn->is_number_unsigned()) {
        r.identity.btimeSec = bs->get<std::int64_t>();
        r.identity.btimeNsec = bn->get<std::uint32_t>();
    }
    return r;
}

std::string parentOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::optional<std::string> findInFolder(const std::string& folder, const Identity& wanted) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // On success the stream owns fd and closedir() closes it; only on failure must fd be closed by
    // hand.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return std::nullopt;
    }
    std::optional<std::string> found;
    int seen = 0;
    while (const dirent* e = ::readdir(dir)) {
        if (++seen > scanLimit) break;
        // A cheap first test that spares a statx call for other entries. Inode numbers are unique
        // only within one device, so the full identity is still compared below.
        if (e->d_ino != wanted.ino) continue;
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        // The fd is only for lookups relative to the folder; the dirent name is a plain name.
        if (identityAt(::dirfd(dir), name.c_str()) == wanted) {
            found = (folder == "/" ? "" : folder) + "/" + name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}
} // namespace

std::optional<Bytes> make(const std::string& path) {
    // The UTF-8 check must come before dump(), which throws on invalid text.
    if (path.empty() || path[0] != '/' || !Utf8::isValid(path)) return std::nullopt;
    auto id = identityAt(AT_FDCWD, path.c_str());
    if (!id) return std::nullopt;
    nlohmann::json j;
    j["vantoBookmark"] = version;
    j["path"] = path;
    j["dev"] = id->dev;
    j["ino"] = id->ino;
    if (id->btimeSec) {
        j["btime"] = *id->btimeSec;
        j["btimeNsec"] = *id->btimeNsec;
    }
    const std::string text = j.dump();
    return Bytes(text.begin(), text.end());
}

std::optional<Resolved> resolve(const Bytes& bookmark) {
    auto record = parse(bookmark);
    if (!record) return std::nullopt;
    // Whatever exists at the recorded path wins, even with another identity; it is then only
    // marked stale, and the folder is not searched.
    if (auto here = identityAt(AT_FDCWD, record->path.c_str()))
        return Resolved{record->path, !(*here == record->identity)};
    if (auto moved = findInFolder(parentOf(record->path), record->identity))
        return Resolved{*moved, true};
    return std::nullopt;
}

bool exists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::fstatat(AT_FDCWD, path.c_str(), &st, AT_NO_AUTOMOUNT) == 0;
}

} // namespace vanto::FileBookmark
