#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Core/Published.h"
#include "Core/ShelfStorage.h"
#include "Ports/ItemProvider.h"
#include "Ports/MainQueue.h"
#include "Ports/Pasteboard.h"
#include "Ports/PngConverter.h"
#include "Ports/SystemBeep.h"

namespace vanto {

// The shelf service: the shelved items in memory, kept in the shelf file, and everything that
// puts things on the shelf (drops, the pasteboard, URLs, text, image data). Main thread only.
// Nothing is reported to callers: unusable input is skipped, failures are log lines, and an
// empty paste beeps.
class ShelfModel {
public:
    // The most items the shelf keeps; set here and nowhere else.
    static constexpr int limit = 60;

    struct Ports {
        MainQueue& queue;
        Pasteboard& pasteboard;
        SystemBeep& beep;
        PngConverter& images;
        // The setting of how many days items stay on the shelf (0 keeps them).
        std::function<int()> expiryDays;
        // The shelf file; the default place unless a test or the snapshot renderer picks another.
        std::string fileURL = ShelfStorage::defaultURL();
    };

    // Reads nothing yet; start() does.
    explicit ShelfModel(Ports ports);
    ShelfModel(const ShelfModel&) = delete;
    ShelfModel& operator=(const ShelfModel&) = delete;

    // Newest first, at most `limit`. Operations save every change they make; assigning here
    // directly (as the snapshot renderer does) saves nothing.
    Published<std::vector<ShelfItem>> items;
    // The selected items' ids; never stored.
    Published<std::set<Uuid>> selection;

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

private:
    void setAndSave(std::vector<ShelfItem> list);
    ShelfItem makeItem(ShelfItem::Kind kind) const;
    std::function<void()> whileAlive(std::function<void()> fn) const;

    Ports m_ports;
    ShelfStorage m_storage;
    // Work that arrives later (loads, renewals) checks this is still alive before touching the model.
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};

} // namespace vanto
