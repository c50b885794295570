#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Ports/UrlOpener.h"

namespace vanto {

// Opens links through the desktop (xdg-open or the portal, never a shell). Whether an application
// claims a scheme is read from the desktop's own associations: the mimeapps.list files and the
// mimeinfo.cache of the application folders, as the XDG specifications place them.
class DesktopUrlOpener final : public UrlOpener {
public:
    bool available() const override { return true; }
    bool hasApplicationFor(const std::string& url) override;
    bool open(const std::string& url) override;

    // The files consulted, most important first (for tests and diagnostics).
    static std::vector<std::string> associationFiles();
    // The desktop entry (as "name.desktop") that those files name first for a MIME type or scheme key
    // ("text/calendar", "x-scheme-handler/https"); none when none does.
    static std::optional<std::string> handlerFor(const std::string& key,
                                                 const std::vector<std::string>& files);
    // Whether one of those files names a handler for the scheme (lower case).
    static bool schemeHasHandler(const std::string& scheme, const std::vector<std::string>& files);
};

} // namespace vanto
