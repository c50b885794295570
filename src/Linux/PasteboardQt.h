#pragma once

#include "Ports/Pasteboard.h"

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
};

} // namespace vanto
