#include "Core/ShelfStorage.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Core/Base64.h"
#include "Core/Log.h"
#include "Core/PosixFile.h"
#include "Core/UrlText.h"
#include "Core/Utf8.h"

namespace vanto {

using nlohmann::json;

namespace {
// Seconds from the Unix epoch to 1 January 2001 00:00:00 UTC, the file's reference date.
constexpr std::int64_t referenceOffset = 978307200;
// Beyond this the nanosecond clock would overflow; such a date is no date the shelf made.
constexpr double maxReferenceSeconds = 9.0e9;
// Put in place of malformed UTF-8 so the JSON reader accepts the file and the items that held
// the bad bytes can be told apart (a noncharacter never found in real text).
constexpr std::string_view badByteMark = "\xEF\xB7\x90";

double toReference(ShelfStorage::TimePoint t) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    std::int64_t s = ns / 1'000'000'000;
    std::int64_t r = ns % 1'000'000'000;
    if (r < 0) r += 1'000'000'000, --s;
    return static_cast<double>(s - referenceOffset) + static_cast<double>(r) / 1e9;
}

std::optional<ShelfStorage::TimePoint> fromReference(double d) {
    if (!std::isfinite(d) || std::fabs(d) > maxReferenceSeconds) return std::nullopt;
    const double whole = std::floor(d);
    const auto ns = static_cast<std::int64_t>(std::llround((d - whole) * 1e9));
    const auto total = (static_cast<std::int64_t>(whole) + referenceOffset) * 1'000'000'000 + ns;
    return ShelfStorage::TimePoint(
        std::chrono::duration_cast<ShelfStorage::TimePoint::duration>(std::chrono::nanoseconds(total)));
}

json kindJson(const ShelfItem::Kind& kind) {
    json k = json::object();
    if (const auto* f = std::get_if<ShelfItem::File>(&kind))
        k["file"] = {
            {"bookmark", Base64::encode(std::string_view(reinterpret_cast<const char*>(f->bookmark.data()),
                                                         f->bookmark.size()))},
            {"path", f->path}};
    else if (const auto* l = std::get_if<ShelfItem::Link>(&kind))
        k["link"] = {{"_0", l->url}};
    else
        k["text"] = {{"_0", std::get<ShelfItem::Text>(kind).text}};
    return k;
}

const json* member(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<std::string> stringMember(const json& object, const char* key) {
    const json* v = member(object, key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

std::optional<ShelfItem::Kind> decodeKind(const json& k) {
    if (!k.is_object()) return std::nullopt;
    const json* file = member(k, "file");
    const json* link = member(k, "link");
    const json* text = member(k, "text");
    // Exactly one case; none or several is "Invalid number of keys found, expected one."
    if ((file != nullptr) + (link != nullptr) + (text != nullptr) != 1) return std::nullopt;
    if (file) {
        if (!file->is_object()) return std::nullopt;
        auto b64 = stringMember(*file, "bookmark");
        auto path = stringMember(*file, "path");
        if (!b64 || !path) return std::nullopt;
        // Standard Base64 with its padding: whole groups of four, nothing outside the alphabet.
        auto bytes = b64->size() % 4 == 0 ? Base64::decode(*b64, false) : std::nullopt;
        if (!bytes) return std::nullopt;
        return ShelfItem::File{Bytes(bytes->begin(), bytes->end()), std::move(*path)};
    }
    const json& payload = link ? *link : *text;
    if (!payload.is_object()) return std::nullopt;
    auto value = stringMember(payload, "_0");
    if (!value) return std::nullopt;
    if (link) {
        if (!UrlText::isValid(*value)) return std::nullopt;
        return ShelfItem::Link{std::move(*value)};
    }
    return ShelfItem::Text{std::move(*value)};
}

std::optional<ShelfItem> decodeItem(const json& o) {
    if (!o.is_object()) return std::nullopt;
    auto idText = stringMember(o, "id");
    const json* kind = member(o, "kind");
    const json* added = member(o, "added");
    if (!idText || !kind || !added || !added->is_number()) return std::nullopt;
    auto id = Uuid::parse(*idText);
    auto k = decodeKind(*kind);
    auto when = fromReference(added->get<double>());
    if (!id || !k || !when) return std::nullopt;
    return ShelfItem(*id, std::move(*k), *when);
}

// Replaces every malformed UTF-8 sequence, byte by byte, with the mark.
std::string markBadBytes(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t len = 1;
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0xF0)
            len = 4;
        else if (b >= 0xE0)
            len = 3;
        else if (b >= 0xC0)
            len = 2;
        if (i + len <= text.size() && Utf8::isValid(text.substr(i, len))) {
            out.append(text.substr(i, len));
            i += len;
        } else {
            out.append(badByteMark);
            ++i;
        }
    }
    return out;
}

// The whole file; false with the reason in err when it cannot be opened or read.
bool readWhole(const std::string& path, std::string& text, int& err) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return false;
    }
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            text.append(buf, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            err = errno;
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

void logSaveFailure(const std::string& why) {
    Log::raw("Vanto: couldn't save the shelf: " + why);
}
} // namespace

std::string ShelfStorage::defaultURL() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        std::string home;
        if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
            home = h;
        } else {
            passwd pw{};
            passwd* result = nullptr;
            char buffer[4096];
            if (::getpwuid_r(::getuid(), &pw, buffer, sizeof buffer, &result) == 0 && result && pw.pw_dir &&
                pw.pw_dir[0] == '/')
                home = pw.pw_dir;
        }
        if (home.empty()) return {};
        base = home + "/.local/share";
    }
    return base + "/Vanto/shelf.json";
}

ShelfStorage::TimePoint ShelfStorage::storedTime(TimePoint t) {
    return fromReference(toReference(t)).value_or(t);
}

std::optional<std::string> ShelfStorage::encode(const std::vector<ShelfItem>& items, std::string* error) {
    json list = json::array();
    for (const auto& item : items)
        list.push_back(
            {{"id", item.id.string()}, {"kind", kindJson(item.kind)}, {"added", toReference(item.added)}});
    std::string text;
    try {
        text = list.dump();
    } catch (const json::exception&) {
        if (error) *error = "a text on the shelf is not valid UTF-8";
        return std::nullopt;
    }
    // A "/" can only stand inside a string here, so escaping every one is exact.
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        if (c == '/') out += '\\';
        out += c;
    }
    return out;
}

ShelfStorage::Decoded ShelfStorage::decode(std::string_view text) {
    Decoded result;
    const bool marked = !Utf8::isValid(text);
    const std::string clean = marked ? markBadBytes(text) : std::string();
    const json list = json::parse(marked ? std::string_view(clean) : text, nullptr, false);
    if (!list.is_array()) return result;
    result.readable = true;
    for (const auto& o : list) {
        auto item = decodeItem(o);
        if (item && marked && o.dump().find(badByteMark) != std::string::npos) item.reset();
        if (item)
            result.items.push_back(std::move(*item));
        else
            ++result.skipped;
    }
    return result;
}

std::vector<ShelfItem> ShelfStorage::load() const {
    if (m_fileURL.empty()) return {};
    std::string text;
    int err = 0;
    if (!readWhole(m_fileURL, text, err)) {
        if (err == ENOENT || err == ENOTDIR) return {}; // no shelf yet
        // There, but not readable now (permissions, an I/O error): it must survive the next save.
        Log::raw("Vanto: couldn't read the shelf: " + std::string(std::strerror(err)));
        if (!setAside()) m_keepFile = true;
        return {};
    }
    Decoded d = decode(text);
    if (!text.empty() && (!d.readable || d.skipped > 0) && !setAside()) m_keepFile = true;
    return std::move(d.items);
}

bool ShelfStorage::setAside() const {
    for (int n = 1; n < 1000; ++n) {
        const std::string target = m_fileURL + ".unreadable" + (n == 1 ? "" : "-" + std::to_string(n));
        // link() never replaces an existing file, so an older set-aside copy survives.
        if (::link(m_fileURL.c_str(), target.c_str()) == 0) {
            ::unlink(m_fileURL.c_str());
        } else if (errno == EEXIST || ::access(target.c_str(), F_OK) == 0) {
            continue;
        } else if (::rename(m_fileURL.c_str(), target.c_str()) != 0) {
            // A file system without hard links: rename, having checked the name is free.
            Log::raw("Vanto: couldn't set the unreadable shelf aside: " + std::string(std::strerror(errno)));
            return false;
        }
        Log::raw("Vanto: the shelf file could not be read whole; it was kept as " + target);
        return true;
    }
    return false;
}

void ShelfStorage::save(const std::vector<ShelfItem>& items) const {
    if (m_fileURL.empty()) return logSaveFailure("no home folder to keep it in");
    if (m_keepFile) return logSaveFailure("the shelf file could not be read, and it is kept as it is");
    std::string error;
    const std::string folder = PosixFile::parentOf(m_fileURL);
    if (!PosixFile::makeFolders(folder, &error)) return logSaveFailure(error);
    auto text = encode(items, &error);
    if (!text) return logSaveFailure(error);

    // Not synced to the disk: a save must stay within its time budget, and the rename alone keeps a
    // crash of the program from leaving half a shelf.
    PosixFile::ReplaceOptions options{.durability = PosixFile::Durability::atomic,
                                      .beforeReplace = beforeReplaceForTesting};
    if (auto failure = PosixFile::replaceFile(m_fileURL, *text, options)) logSaveFailure(*failure);
}

std::vector<ShelfItem> ShelfStorage::merge(const std::vector<ShelfItem>& newItems,
                                           const std::vector<ShelfItem>& items) const {
    std::vector<ShelfItem> out;
    out.reserve(newItems.size() + items.size());
    // Walking the new items from the first is the same as inserting from the last: a new item
    // is kept unless an earlier new item has its content.
    auto taken = [&](const ShelfItem& i) {
        for (const auto& o : out)
            if (o.sameContent(i)) return true;
        return false;
    };
    for (const auto& n : newItems)
        if (!taken(n)) out.push_back(n);
    const std::size_t fresh = out.size();
    for (const auto& old : items) {
        bool duplicate = false;
        for (std::size_t i = 0; i < fresh && !duplicate; ++i)
            duplicate = out[i].sameContent(old);
        if (!duplicate) out.push_back(old);
    }
    if (m_limit >= 0 && out.size() > static_cast<std::size_t>(m_limit))
        out.erase(out.begin() + m_limit, out.end());
    return out;
}

std::vector<ShelfItem> ShelfStorage::expire(const std::vector<ShelfItem>& items, int olderThanDays,
                                            TimePoint now) {
    if (olderThanDays <= 0) return items;
    // Counted in seconds: so many days in the clock's own unit can overflow it, and a cutoff before
    // the earliest time the clock holds keeps everything.
    using std::chrono::duration_cast;
    using std::chrono::seconds;
    const seconds cutoffSeconds = duration_cast<seconds>(now.time_since_epoch()) -
                                  seconds(static_cast<std::int64_t>(olderThanDays) * 86400);
    if (cutoffSeconds <= duration_cast<seconds>(TimePoint::min().time_since_epoch())) return items;
    const TimePoint cutoff(duration_cast<TimePoint::duration>(cutoffSeconds));
    std::vector<ShelfItem> out;
    for (const auto& i : items)
        if (i.added >= cutoff) out.push_back(i);
    return out;
}

} // namespace vanto
