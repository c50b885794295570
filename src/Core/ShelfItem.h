#pragma once

#include <chrono>
#include <string>
#include <variant>

#include "Core/Bytes.h"
#include "Core/Uuid.h"

namespace vanto {

// One thing on the shelf: a file, a link or a piece of text, with when it was shelved.
struct ShelfItem {
    using TimePoint = std::chrono::system_clock::time_point;

    struct File {
        // The bookmark bytes (FileBookmark on this system; opaque bytes from elsewhere).
        Bytes bookmark;
        // The file-system path when the bookmark was made or last renewed.
        std::string path;
        bool operator==(const File&) const = default;
    };
    struct Link {
        // The URL's absolute text.
        std::string url;
        bool operator==(const Link&) const = default;
    };
    struct Text {
        std::string text;
        bool operator==(const Text&) const = default;
    };
    // The alternatives in this order; the order is also their tag.
    using Kind = std::variant<File, Link, Text>;

    ShelfItem(Uuid id, Kind kind, TimePoint added) : id(id), kind(std::move(kind)), added(added) {}

    Uuid id;
    Kind kind;
    TimePoint added;

    bool operator==(const ShelfItem&) const = default;

    // The display title: a file's last path component, a link's host (or the whole URL when it
    // has none), a text's first non-empty line with blanks trimmed.
    std::string title() const;
    // The shelf's duplicate test: same case with the same path, URL or text (bookmark bytes, id
    // and time play no part).
    bool sameContent(const ShelfItem& other) const;

    const File* file() const { return std::get_if<File>(&kind); }
    const Link* link() const { return std::get_if<Link>(&kind); }
    const Text* text() const { return std::get_if<Text>(&kind); }
};

} // namespace vanto
