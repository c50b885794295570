#pragma once

#include "Ports/Pasteboard.h"

class QMimeData;

namespace vanto {

// The general pasteboard on Qt's clipboard (the CLIPBOARD selection on X11). Main thread only;
// needs the application object.
class PasteboardQt final : public Pasteboard {
public:
    bool available() const override;
    std::vector<std::string> fileURLs() const override;
    std::vector<std::string> urls() const override;
    std::optional<std::string> string() const override;
    std::optional<Bytes> pngData() const override;
    std::optional<Bytes> tiffData() const override;
    // URLs go on as a URI list (files also in the form GNOME's file manager pastes as a copy),
    // texts as plain text joined by line breaks; with no text, the URLs' text stands in for it.
    void write(const std::vector<PasteboardObject>& objects) override;
    // What write() puts on the clipboard; null for an empty list.
    static QMimeData* mimeData(const std::vector<PasteboardObject>& objects);
};

} // namespace vanto
