#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Core/Published.h"
#include "Core/ShelfStorage.h"
#include "Ports/DragOut.h"
#include "Ports/FileIcons.h"
#include "Ports/FileManager.h"
#include "Ports/ItemProvider.h"
#include "Ports/MainQueue.h"
#include "Ports/Pasteboard.h"
#include "Ports/PngConverter.h"
#include "Ports/SharingService.h"
#include "Ports/SystemBeep.h"
#include "Ports/Thumbnailer.h"
#include "Ports/UrlOpener.h"

namespace vanto {

// The shelf service: the shelved items in memory, kept in the shelf file, everything that puts
// things on the shelf (drops, the pasteboard, URLs, text, image data) and everything that acts on
// shelved items (pictures, removing, revealing, copying, sharing, dragging out). Main thread only.
// Nothing is reported to callers: unusable input is skipped, failures are log lines, and an
// empty paste beeps.
class ShelfModel {
public:
    // The most items the shelf keeps; set here and nowhere else.
    static constexpr int limit = 60;

    // What acting on shelved items asks of the desktop. Every one must be set: the composition root
    // hands in a backend for each, one that reports itself unavailable where the desktop has none.
    struct Desktop {
        Thumbnailer* thumbnailer = nullptr;
        FileIcons* icons = nullptr;
        FileManager* files = nullptr;
        UrlOpener* opener = nullptr;
        SharingService* airDrop = nullptr;
        SharingService* share = nullptr;
        DragOut* drag = nullptr;
        // Closes every notch panel at once.
        std::function<void()> closeAllPanels;
    };

    struct Ports {
        MainQueue& queue;
        Pasteboard& pasteboard;
        SystemBeep& beep;
        PngConverter& images;
        // The setting of how many days items stay on the shelf (0 keeps them).
        std::function<int()> expiryDays;
        // The shelf file; the default place unless a test or the snapshot renderer picks another.
        std::string fileURL = ShelfStorage::defaultURL();
        Desktop desktop = {};
    };

    // A file's icon, or for a link and a text the symbol that stands for them.
    struct Icon {
        ImagePtr image;
        std::string symbol;
        std::string description;
    };
    // The sizes, in points, that thumbnails are asked for: tiles, and the preview card.
    static constexpr double tileThumbnail = 56;
    static constexpr double peekThumbnail = 260;
    // The sizes, in points, that file icons are drawn at: tiles, and the preview card.
    static constexpr double tileIcon = 52;
    static constexpr double peekIcon = 96;

    // Reads nothing yet; start() does.
    explicit ShelfModel(Ports ports);
    ShelfModel(const ShelfModel&) = delete;
    ShelfModel& operator=(const ShelfModel&) = delete;

    // Newest first, at most `limit`. Operations save every change they make; assigning here
    // directly (as the snapshot renderer does) saves nothing.
    Published<std::vector<ShelfItem>> items;
    // The selected items' ids; never stored.
    Published<std::set<Uuid>> selection;
    // Finished thumbnails by thumbnail key; they stay for the life of the process.
    Published<std::map<std::string, ImagePtr>> thumbs;
    // Finished file icons by thumbnail key (one per stored path and size), likewise.
    Published<std::map<std::string, ImagePtr>> iconImages;

    const ShelfStorage& storage() const { return m_storage; }

    // Loads the shelf, drops expired items and files that are gone, and saves the result.
    void start();
    // Where the item is now: a link's URL, or a file URL for a file item found through its
    // bookmark or at its stored path; nothing for text and for a file that is gone. Finding a
    // file that moved renews its bookmark on the next turn of the main queue.
    std::optional<std::string> resolve(const ShelfItem& item);

    // add(urls:): file URLs become file items (skipped when no bookmark can be made), other URLs links.
    void addURLs(const std::vector<std::string>& urls);
    // add(text:): an http or https URL (trimmed, without spaces) becomes a link, anything else
    // trimmed text; blank text adds nothing.
    void addText(const std::string& text);
    // add(from:): a drop. Takes from each provider the first it offers of a file URL, a URL, a
    // string and an image, and shelves each as its load finishes. True when any provider was taken.
    bool addFrom(const ItemProviders& providers);
    // Shelves what the pasteboard holds: file URLs, else a web link, else text, else PNG or TIFF
    // image data. False, with the system beep, when nothing there can be shelved.
    bool paste();

    // Writes image data into the "Dropped" folder beside the shelf file as "Image <date> at
    // <time>.<ext>" and shelves that file.
    void saveDropped(const Bytes& data, const std::string& ext);
    // Renews a file item's bookmark and path from where it was found, on the next turn of the
    // main queue, if the item is still at the same place in the list.
    void refresh(const ShelfItem& item, const std::string& resolvedURL);

    // ---- Acting on shelved items ----
    // The stored path, "|" and the size in whole points: one key per file and size.
    static std::string thumbnailKey(const ShelfItem& item, double size);
    // A file's finished thumbnail, else null; the first call for a key that resolves asks for it
    // (once for the life of the process, whatever the answer).
    ImagePtr thumbnail(const ShelfItem& item, double size);
    // The file's icon at `size` points once it has arrived in `iconImages` (the first call for a
    // key asks for it, once), without an image meanwhile; or the symbol of a link or a text.
    Icon icon(const ShelfItem& item, double size);
    // Icons asked for whose answer has not come yet (a still picture waits for them).
    bool iconsComing() const { return m_iconsComing > 0; }
    void remove(const std::set<Uuid>& ids);
    void clear();
    // Selects the files among the items in one file manager window; the rest are left out.
    void reveal(const std::vector<ShelfItem>& list);
    // Empties the pasteboard and writes each item that can be: a file's URL, a link, a text.
    void copy(const std::vector<ShelfItem>& list);
    // What sharing hands on: the file URLs of the files found, the links and the texts, in order.
    std::vector<PasteboardObject> shareObjects(const std::vector<ShelfItem>& list);
    // Sends the items to nearby devices; beeps when the service refuses them.
    void airDrop(const std::vector<ShelfItem>& list);
    // A drop on the page's sending target: true when any provider carries a URL and the service
    // exists, the sending follows when every load is over.
    bool airDropFrom(const ItemProviders& providers);
    // The URLs among the items' share objects (texts are not shared).
    std::vector<PasteboardObject> shareURLs(const std::vector<ShelfItem>& list);
    // The share sheet with those URLs.
    void share(const std::vector<ShelfItem>& list);
    bool canAirDrop() const;
    bool canShare() const;
    // What the item gives when dragged out: the text, the file (as a copy) or the URL.
    DragPayload itemProvider(const ShelfItem& item);
    // Drags the item out; returns when the drag is over.
    void dragOut(const ShelfItem& item);
    // The double click: a text goes onto the pasteboard, anything else is opened where it is.
    void open(const ShelfItem& item);
    // The selected items in shelf order.
    std::vector<ShelfItem> selectedItems() const;
    // Closes every panel, then shows the file manager (there is no window of nearby devices here).
    void openAirDropWindow();

private:
    void setAndSave(std::vector<ShelfItem> list);
    ShelfItem makeItem(ShelfItem::Kind kind) const;
    std::function<void()> whileAlive(std::function<void()> fn) const;
    // Puts a picture that arrives on any thread into `into` under `key` on the main queue, and
    // counts the answer off `coming` (if given) whatever it is.
    std::function<void(ImagePtr)> deliverTo(Published<std::map<std::string, ImagePtr>>& into, std::string key,
                                            int* coming = nullptr);
    int pixels(double size) const;

    Ports m_ports;
    ShelfStorage m_storage;
    Thumbnailer& m_thumbnailer;
    FileIcons& m_fileIcons;
    FileManager& m_files;
    UrlOpener& m_opener;
    SharingService& m_airDrop;
    SharingService& m_share;
    DragOut& m_drag;
    std::set<std::string> m_pendingThumbs;
    std::set<std::string> m_pendingIcons;
    int m_iconsComing = 0;
    // Work that arrives later (loads, renewals) checks this is still alive before touching the model.
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};

} // namespace vanto
