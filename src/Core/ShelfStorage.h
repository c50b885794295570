#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/ShelfItem.h"

namespace vanto {

// Reads and writes the shelf file "shelf.json" and applies the shelf's two list rules. Called on
// the main thread only. Failures never reach the caller: a bad file reads as the items that could
// be read, a failed save is one log line.
class ShelfStorage final {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // fileURL is the shelf file's file-system path; an empty one means there is no place for the
    // shelf, so nothing is read or written.
    ShelfStorage(std::string fileURL, int limit) : m_fileURL(std::move(fileURL)), m_limit(limit) {}

    const std::string& fileURL() const { return m_fileURL; }
    int limit() const { return m_limit; }

    // "$XDG_DATA_HOME/Vanto/shelf.json" ($XDG_DATA_HOME taken only when absolute, else
    // "~/.local/share"); empty when no home folder can be found. The folder is not created.
    static std::string defaultURL();

    // The stored list. A file that is missing or unreadable reads as empty; items that cannot be
    // read are left out. A file that was not read whole (it could not be opened or read, or some
    // of it could not be decoded) is first moved aside (to "shelf.json.unreadable", numbered when
    // that exists), so the next save loses nothing of it; when it cannot be moved, no save of this
    // storage writes over it.
    std::vector<ShelfItem> load() const;
    // Writes the list whole: to a temporary file beside the shelf file (mode 0600), then renamed
    // over it, so a reader or a crash never sees a partial file. Missing folders are made 0700.
    void save(const std::vector<ShelfItem>& items) const;

    // The new items in front, in their order; every older item with the same content as a new one
    // goes, as do later new items with the content of an earlier one; then cut to `limit`.
    std::vector<ShelfItem> merge(const std::vector<ShelfItem>& newItems, const std::vector<ShelfItem>& items) const;
    // The items added at or after now minus the days; days of 0 or fewer keep everything.
    static std::vector<ShelfItem> expire(const std::vector<ShelfItem>& items, int olderThanDays, TimePoint now);

    // The file's text for a list: compact JSON with "/" written as "\/". Nothing (and the reason)
    // when a text of the list is no UTF-8.
    static std::optional<std::string> encode(const std::vector<ShelfItem>& items, std::string* error = nullptr);
    struct Decoded {
        std::vector<ShelfItem> items;
        // False when the text was no JSON array at all.
        bool readable = false;
        // Items left out because they could not be read.
        int skipped = 0;
    };
    static Decoded decode(std::string_view text);

    // The time as the file stores it (seconds since 2001 as a double), so an item made now is
    // equal to the item read back.
    static TimePoint storedTime(TimePoint t);

    // For tests of a crash: runs between writing the temporary file and renaming it.
    static inline void (*beforeReplaceForTesting)() = nullptr;

private:
    bool setAside() const;

    std::string m_fileURL;
    int m_limit;
    // Set when a file that could not be read stays where it was: it is never written over.
    mutable bool m_keepFile = false;
};

} // namespace vanto
