#include "Model/Services/ShelfModel.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Core/FileBookmark.h"
#include "Core/Log.h"
#include "Core/PosixFile.h"
#include "Core/UrlText.h"
#include "Core/Utf8.h"

namespace vanto {

namespace {
bool isWebScheme(const std::optional<std::string>& scheme) {
    return scheme == "http" || scheme == "https";
}

// "yyyy-MM-dd 'at' HH.mm.ss" in the local time zone.
std::string imageStamp(TimePoint t) {
    const std::time_t secs = SystemClock::to_time_t(t);
    std::tm local{};
    ::localtime_r(&secs, &local);
    char buffer[64];
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%d at %H.%M.%S", &local);
    return std::string(buffer, n);
}

} // namespace

namespace {
// A port left unset is a fault of the caller: the program stops at once, naming it.
template <class Port> Port& need(Port* port, const char* name) {
    if (!port) {
        Log::error(std::string("the shelf was built without its port ").append(name));
        std::abort();
    }
    return *port;
}
} // namespace

ShelfModel::ShelfModel(Ports ports)
    : m_ports(std::move(ports)), m_storage(m_ports.fileURL, limit),
      m_thumbnailer(need(m_ports.desktop.thumbnailer, "thumbnailer")),
      m_fileIcons(need(m_ports.desktop.icons, "icons")), m_files(need(m_ports.desktop.files, "files")),
      m_opener(need(m_ports.desktop.opener, "opener")), m_airDrop(need(m_ports.desktop.airDrop, "airDrop")),
      m_share(need(m_ports.desktop.share, "share")), m_drag(need(m_ports.desktop.drag, "drag")) {}

std::function<void()> ShelfModel::whileAlive(std::function<void()> fn) const {
    return [alive = std::weak_ptr<char>(m_alive), fn = std::move(fn)] {
        if (alive.lock()) fn();
    };
}

void ShelfModel::setAndSave(std::vector<ShelfItem> list) {
    items = std::move(list);
    m_storage.save(items.get());
}

ShelfItem ShelfModel::makeItem(ShelfItem::Kind kind) const {
    // Stamped as the file will store it, so the item reads back equal.
    return ShelfItem(Uuid::random(), std::move(kind), ShelfStorage::storedTime(m_ports.queue.now()));
}

void ShelfModel::start() {
    const int days = m_ports.expiryDays ? m_ports.expiryDays() : 0;
    items = ShelfStorage::expire(m_storage.load(), days, m_ports.queue.now());
    std::vector<ShelfItem> kept;
    for (const auto& item : items.get())
        if (!item.file() || resolve(item)) kept.push_back(item);
    setAndSave(std::move(kept));
}

std::optional<std::string> ShelfModel::resolve(const ShelfItem& item) {
    if (const auto* link = item.link()) return link->url;
    const auto* file = item.file();
    if (!file) return std::nullopt;
    if (auto found = FileBookmark::resolve(file->bookmark); found && FileBookmark::exists(found->path)) {
        const std::string url = UrlText::fileURL(found->path);
        if (found->stale || found->path != file->path) refresh(item, url);
        return url;
    }
    if (FileBookmark::exists(file->path)) return UrlText::fileURL(file->path);
    return std::nullopt;
}

void ShelfModel::refresh(const ShelfItem& item, const std::string& resolvedURL) {
    const auto& list = items.get();
    std::size_t index = 0;
    while (index < list.size() && list[index].id != item.id)
        ++index;
    if (index == list.size()) return;
    auto path = UrlText::filePath(resolvedURL);
    if (!path) return;
    auto bookmark = FileBookmark::make(*path);
    if (!bookmark) return;
    ShelfItem::Kind renewed = ShelfItem::File{std::move(*bookmark), *path};
    m_ports.queue.async(whileAlive([this, index, id = item.id, renewed = std::move(renewed)] {
        const auto& now = items.get();
        // The list may have changed meanwhile; only the same item at the same place is renewed,
        // and only a real change is saved, so repeated lookups cannot turn into repeated writes.
        if (index >= now.size() || now[index].id != id || now[index].kind == renewed) return;
        auto next = now;
        next[index].kind = renewed;
        setAndSave(std::move(next));
    }));
}

void ShelfModel::addURLs(const std::vector<std::string>& urls) {
    std::vector<ShelfItem> fresh;
    for (const auto& url : urls) {
        if (UrlText::isFileURL(url)) {
            auto path = UrlText::filePath(url);
            auto bookmark = path ? FileBookmark::make(*path) : std::nullopt;
            if (!bookmark) continue;
            fresh.push_back(makeItem(ShelfItem::File{std::move(*bookmark), *path}));
        } else if (UrlText::isValid(url)) {
            // A URL the shelf file could not read back is left out rather than stored.
            fresh.push_back(makeItem(ShelfItem::Link{url}));
        }
    }
    if (fresh.empty()) return;
    setAndSave(m_storage.merge(fresh, items.get()));
}

void ShelfModel::addText(const std::string& text) {
    const std::string trimmed = Utf8::trimmed(text, true);
    if (trimmed.empty()) return;
    const bool link = UrlText::isValid(trimmed) && isWebScheme(UrlText::scheme(trimmed)) &&
                      trimmed.find(' ') == std::string::npos;
    ShelfItem::Kind kind =
        link ? ShelfItem::Kind(ShelfItem::Link{trimmed}) : ShelfItem::Kind(ShelfItem::Text{trimmed});
    setAndSave(m_storage.merge({makeItem(std::move(kind))}, items.get()));
}

bool ShelfModel::addFrom(const ItemProviders& providers) {
    using Type = ItemProvider::Type;
    MainQueue& queue = m_ports.queue;
    PngConverter& images = m_ports.images;
    // Loads may finish after the model is gone: they hold only this weak token, the ports (which
    // outlive the model) and the model pointer, used once the token says it is still there.
    const std::weak_ptr<char> alive = m_alive;
    auto onMain = [&queue, alive](std::function<void()> fn) {
        queue.post([alive, fn = std::move(fn)] {
            if (alive.lock()) fn();
        });
    };
    bool taken = false;
    for (const auto& provider : providers) {
        if (!provider) continue;
        if (provider->canLoad(Type::fileURL) || provider->canLoad(Type::url)) {
            provider->loadURL([this, onMain](std::optional<std::string> url) {
                if (url) onMain([this, url = std::move(*url)] { addURLs({url}); });
            });
        } else if (provider->canLoad(Type::string)) {
            provider->loadString([this, onMain](std::optional<std::string> text) {
                if (text) onMain([this, text = std::move(*text)] { addText(text); });
            });
        } else if (provider->canLoad(Type::image)) {
            provider->loadImage([this, onMain, &queue, &images](std::optional<Bytes> data) {
                if (!data) return;
                // Decoding a large image takes a while; keep it off the main thread.
                queue.background([this, onMain, &images, data = std::move(*data)] {
                    if (auto png = images.png(data))
                        onMain([this, png = std::move(*png)] { saveDropped(png, "png"); });
                });
            });
        } else {
            continue;
        }
        taken = true;
    }
    return taken;
}

bool ShelfModel::paste() {
    const Pasteboard& board = m_ports.pasteboard;
    if (auto files = board.fileURLs(); !files.empty()) {
        addURLs(files);
        return true;
    }
    const auto text = board.string();
    for (const auto& url : board.urls()) {
        if (!isWebScheme(UrlText::scheme(url))) continue;
        // A browser's copied link carries its URL as text too; a differing text (a link title) wins.
        if (!text || Utf8::trimmed(*text, true) == url) {
            addURLs({url});
            return true;
        }
        break;
    }
    if (text && !Utf8::trimmed(*text, true).empty()) {
        addText(*text);
        return true;
    }
    if (auto png = board.pngData()) {
        saveDropped(*png, "png");
        return true;
    }
    if (auto tiff = board.tiffData()) {
        if (auto png = m_ports.images.png(*tiff)) {
            saveDropped(*png, "png");
            return true;
        }
    }
    m_ports.beep.beep();
    return false;
}

void ShelfModel::saveDropped(const Bytes& data, const std::string& ext) {
    if (m_storage.fileURL().empty()) {
        Log::error("couldn't save dropped image: no home folder to keep it in");
        return;
    }
    const std::string folder = PosixFile::parentOf(m_storage.fileURL()) + "/Dropped";
    std::string ignored; // a failure here shows when the file cannot be opened
    PosixFile::makeFolders(folder, &ignored);
    const std::string stem = folder + "/Image " + imageStamp(m_ports.queue.now());
    int fd = -1;
    std::string path;
    // Two images in the same second get " 2", " 3", ... rather than overwriting each other.
    for (int n = 1; fd < 0 && n < 1000; ++n) {
        path = stem + (n == 1 ? "" : " " + std::to_string(n)) + "." + ext;
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        Log::error("couldn't save dropped image: " + std::string(std::strerror(errno)));
        return;
    }
    const bool ok = PosixFile::writeAll(fd, data.data(), data.size());
    const int err = errno;
    if (::close(fd) != 0 || !ok) {
        ::unlink(path.c_str());
        Log::error("couldn't save dropped image: " + std::string(std::strerror(ok ? errno : err)));
        return;
    }
    addURLs({UrlText::fileURL(path)});
}

} // namespace vanto
