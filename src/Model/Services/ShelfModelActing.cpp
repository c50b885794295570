// The operations of the shelf model that act on items already shelved.
#include <mutex>

#include "Core/UrlText.h"
#include "Model/Services/ShelfModel.h"

namespace vanto {

namespace {
// Trailing slashes go first, so "/a/b/" gives "b". The length checks keep the root: "/" stays "/"
// instead of becoming empty.
std::string lastComponent(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    const auto slash = p.rfind('/');
    return slash == std::string::npos || p.size() == 1 ? p : p.substr(slash + 1);
}
} // namespace

std::string ShelfModel::thumbnailKey(const ShelfItem& item, double size) {
    const auto* file = item.file();
    if (!file) return {};
    return file->path + "|" + std::to_string(static_cast<long long>(size));
}

int ShelfModel::pixels(double size) const {
    return static_cast<int>(size * m_thumbnailer.backingScale());
}

// The returned callback may run on another thread, so there it only posts to the queue captured
// here. The model's members are touched on the main queue alone, after the weak token shows that
// the model still exists.
std::function<void(ImagePtr)> ShelfModel::deliverTo(Published<std::map<std::string, ImagePtr>>& into,
                                                    std::string key, int* coming) {
    MainQueue& queue = m_ports.queue;
    const std::weak_ptr<char> alive = m_alive;
    // Counted before the request goes out, so that even an answer given at once finds its count to
    // take off.
    if (coming) ++*coming;
    return [&queue, &into, alive, key = std::move(key), coming](ImagePtr image) {
        // An uncounted request has nothing to do without a picture. A counted one must still reach
        // the main queue, or iconsComing() would stay true for good.
        if (!image && !coming) return;
        queue.post([&into, alive, key, coming, image = std::move(image)] {
            if (!alive.lock()) return;
            if (coming) --*coming;
            if (!image) return;
            auto next = into.get();
            next[key] = image;
            into = std::move(next);
        });
    };
}

ImagePtr ShelfModel::thumbnail(const ShelfItem& item, double size) {
    if (!item.file()) return nullptr;
    const std::string key = thumbnailKey(item, size);
    const auto& done = thumbs.get();
    if (auto it = done.find(key); it != done.end()) return it->second;
    if (m_pendingThumbs.count(key)) return nullptr;
    const auto url = resolve(item);
    const auto path = url ? UrlText::filePath(*url) : std::nullopt;
    if (!path) return nullptr;
    // Marked only once a path is known, so a file that cannot be found now is looked up again on
    // the next call. The key is never taken out, so a request answered without a picture is not
    // repeated.
    m_pendingThumbs.insert(key);
    m_thumbnailer.request(*path, pixels(size), deliverTo(thumbs, key));
    return nullptr;
}

ShelfModel::Icon ShelfModel::icon(const ShelfItem& item, double size) {
    if (item.link()) return {nullptr, "link", "Link"};
    if (item.text()) return {nullptr, "text.alignleft", "Text"};
    const std::string& stored = item.file()->path;
    Icon out{nullptr, {}, lastComponent(stored)};
    // Unlike in thumbnail(), the key is marked before the file is looked up, so a missing file
    // also leads to just one request, made with its stored path.
    const std::string key = thumbnailKey(item, size);
    const auto& done = iconImages.get();
    if (auto it = done.find(key); it != done.end()) {
        out.image = it->second;
    } else if (m_pendingIcons.insert(key).second) {
        // A file that is gone still has the icon of its name.
        const auto url = resolve(item);
        const auto path = url ? UrlText::filePath(*url) : std::nullopt;
        m_fileIcons.request(path.value_or(stored), pixels(size), deliverTo(iconImages, key, &m_iconsComing));
    }
    return out;
}

// Ids that are not on the shelf are ignored. The removed ids also leave the selection, so it does
// not go on naming items that are gone.
void ShelfModel::remove(const std::set<Uuid>& ids) {
    std::vector<ShelfItem> kept;
    for (const auto& item : items.get())
        if (!ids.count(item.id)) kept.push_back(item);
    setAndSave(std::move(kept));
    auto sel = selection.get();
    for (const auto& id : ids)
        sel.erase(id);
    selection = std::move(sel);
}

void ShelfModel::clear() {
    setAndSave({});
    selection = std::set<Uuid>{};
}

// Links are left out before resolve(), which would give a URL for them too. When no file is found,
// the file manager is not called.
void ShelfModel::reveal(const std::vector<ShelfItem>& list) {
    std::vector<std::string> urls;
    for (const auto& item : list)
        if (item.file())
            if (auto url = resolve(item)) urls.push_back(*url);
    if (!urls.empty()) m_files.showItems(urls);
}

// A file that resolve() cannot find is dropped without a gap, so the result can be shorter than
// the list, and positions in the two need not match.
std::vector<PasteboardObject> ShelfModel::shareObjects(const std::vector<ShelfItem>& list) {
    using Kind = PasteboardObject::Kind;
    std::vector<PasteboardObject> out;
    for (const auto& item : list) {
        if (const auto* text = item.text()) {
            out.push_back({Kind::text, text->text});
        } else if (const auto* link = item.link()) {
            out.push_back({Kind::url, link->url});
        } else if (auto url = resolve(item)) {
            out.push_back({Kind::fileURL, *url});
        }
    }
    return out;
}

void ShelfModel::copy(const std::vector<ShelfItem>& list) {
    m_ports.pasteboard.write(shareObjects(list));
}

// An empty selection or a missing service ends silently; the beep is kept for objects that the
// service is there for but will not take.
void ShelfModel::airDrop(const std::vector<ShelfItem>& list) {
    const auto objects = shareObjects(list);
    if (objects.empty() || !m_airDrop.available()) return;
    if (m_airDrop.canPerform(objects))
        m_airDrop.perform(objects);
    else
        m_ports.beep.beep();
}

bool ShelfModel::airDropFrom(const ItemProviders& providers) {
    using Type = ItemProvider::Type;
    // Without the service a drop must not look taken: the drag goes back to where it came from.
    if (!m_airDrop.available()) return false;
    ItemProviders kept;
    for (const auto& p : providers)
        if (p && (p->canLoad(Type::fileURL) || p->canLoad(Type::url))) kept.push_back(p);
    if (kept.empty()) return false;
    // Shared by all the load callbacks, which may finish on different threads; the lock guards
    // both the list and the count.
    struct Group {
        std::mutex lock;
        std::vector<std::string> urls;
        std::size_t remaining = 0;
    };
    auto group = std::make_shared<Group>();
    // The full count is set before the first load starts. Otherwise a load that finishes at once
    // could bring it to zero while others are still to be started.
    group->remaining = kept.size();
    MainQueue& queue = m_ports.queue;
    SharingService& service = m_airDrop;
    SystemBeep& beep = m_ports.beep;
    for (const auto& p : kept) {
        p->loadURL([group, &queue, &service, &beep](std::optional<std::string> url) {
            std::vector<std::string> all;
            {
                std::lock_guard g(group->lock);
                if (url) group->urls.push_back(std::move(*url));
                // A failed load counts as well, or the sending would never come. With three
                // providers the count goes 3, 2, 1, 0, and only the callback that reaches 0 goes
                // on. The URLs stand in the order the loads finished, not the order of the drop.
                if (--group->remaining > 0) return;
                all = group->urls;
            }
            // The service is used on the main queue only. It is asked again whether it is
            // available, since that may have changed while the loads ran.
            queue.post([all = std::move(all), &service, &beep] {
                if (all.empty() || !service.available()) return;
                std::vector<PasteboardObject> objects;
                for (const auto& u : all)
                    objects.push_back({UrlText::isFileURL(u) ? PasteboardObject::Kind::fileURL
                                                             : PasteboardObject::Kind::url,
                                       u});
                if (service.canPerform(objects))
                    service.perform(objects);
                else
                    beep.beep();
            });
        });
    }
    return true;
}

std::vector<PasteboardObject> ShelfModel::shareURLs(const std::vector<ShelfItem>& list) {
    auto objects = shareObjects(list);
    std::erase_if(objects, [](const PasteboardObject& o) { return o.kind == PasteboardObject::Kind::text; });
    return objects;
}

void ShelfModel::share(const std::vector<ShelfItem>& list) {
    const auto urls = shareURLs(list);
    if (!urls.empty() && m_share.available()) m_share.perform(urls);
}

bool ShelfModel::canAirDrop() const {
    return m_airDrop.available();
}

bool ShelfModel::canShare() const {
    return m_share.available();
}

// The file kind is decided by the resolved URL, not by the item, so a link holding a file URL is
// dragged as a file too. The name handed along is the last part of the path where the file is now,
// which can differ from the stored one.
DragPayload ShelfModel::itemProvider(const ShelfItem& item) {
    using Kind = DragPayload::Kind;
    if (const auto* text = item.text()) return {Kind::text, text->text, {}};
    const auto url = resolve(item);
    if (!url) return {};
    if (!UrlText::isFileURL(*url)) return {Kind::url, *url, {}};
    const auto path = UrlText::filePath(*url);
    return {Kind::file, *url, path ? lastComponent(*path) : std::string()};
}

void ShelfModel::dragOut(const ShelfItem& item) {
    const DragPayload payload = itemProvider(item);
    if (payload.kind == DragPayload::Kind::none) return;
    // icon() gives a picture only if it has already arrived; the first call for a file merely asks
    // for it, and that drag starts without an image.
    m_drag.start(payload, item.file() ? icon(item, tileIcon).image : nullptr);
}

void ShelfModel::open(const ShelfItem& item) {
    if (item.text()) {
        copy({item});
        return;
    }
    if (auto url = resolve(item)) m_opener.open(*url);
}

// Walks the items rather than the selection, which is a set ordered by id; selected ids without an
// item simply find no match.
std::vector<ShelfItem> ShelfModel::selectedItems() const {
    std::vector<ShelfItem> out;
    const auto& sel = selection.get();
    for (const auto& item : items.get())
        if (sel.count(item.id)) out.push_back(item);
    return out;
}

void ShelfModel::openAirDropWindow() {
    if (m_ports.desktop.closeAllPanels) m_ports.desktop.closeAllPanels();
    m_files.openHome();
}

} // namespace vanto
