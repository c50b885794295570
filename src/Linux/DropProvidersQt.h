#pragma once

#include "Ports/ItemProvider.h"

class QMimeData;

namespace vanto {

// The item providers of a drop, taken from its mime data.
class DropProvidersQt {
public:
    // One per URL (a file URL or another URL); with no URLs, the text; with neither, the image.
    // Everything is copied out at once, since the mime data is gone once the drop event returns.
    // Main thread only.
    static ItemProviders of(const QMimeData& data);
};

} // namespace vanto
