#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Core/Bytes.h"

namespace vanto {

// One thing written to the pasteboard, shared or dragged: a file URL, another URL or a text.
struct PasteboardObject {
    enum class Kind { fileURL, url, text };
    Kind kind = Kind::text;
    std::string value; // the URL as absolute text, or the text

    bool operator==(const PasteboardObject&) const = default;
};

// The general pasteboard (the clipboard), as the shelf reads and writes it. When it is unavailable (no
// display to own a clipboard) every read gives nothing.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    virtual bool available() const = 0;
    // The file URLs on the pasteboard, in order, as absolute URL text.
    virtual std::vector<std::string> fileURLs() const = 0;
    // Every URL on the pasteboard, file URLs included, in order.
    virtual std::vector<std::string> urls() const = 0;
    // The plain-text string, when there is one.
    virtual std::optional<std::string> string() const = 0;
    // Image data offered as PNG or as TIFF.
    virtual std::optional<Bytes> pngData() const = 0;
    virtual std::optional<Bytes> tiffData() const = 0;

    // Empties the pasteboard, then puts the objects on it in their order (an empty list leaves it
    // empty). Where there is no pasteboard nothing happens.
    virtual void write(const std::vector<PasteboardObject>& objects) = 0;
};

} // namespace vanto
