#pragma once

#include "Model/Services/ShelfModel.h"
#include "Ports/Unavailable/DragOutUnavailable.h"
#include "Ports/Unavailable/FileIconsUnavailable.h"
#include "Ports/Unavailable/FileManagerUnavailable.h"
#include "Ports/Unavailable/SharingUnavailable.h"
#include "Ports/Unavailable/ThumbnailerUnavailable.h"
#include "Ports/Unavailable/UrlOpenerUnavailable.h"

namespace vanto::test {

// A desktop with none of what acting on shelved items asks of it, for tests of everything else.
struct UnavailableShelfDesktop {
    ThumbnailerUnavailable thumbnailer;
    FileIconsUnavailable icons;
    FileManagerUnavailable files;
    UrlOpenerUnavailable opener;
    SharingUnavailable airDrop;
    SharingUnavailable share;
    DragOutUnavailable drag;

    ShelfModel::Desktop desktop() {
        return {&thumbnailer, &icons, &files, &opener, &airDrop, &share, &drag, {}};
    }
};

} // namespace vanto::test
