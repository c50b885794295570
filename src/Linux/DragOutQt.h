#pragma once

#include <QObject>

#include "Ports/DragOut.h"

class QMimeData;

namespace vanto {

// Drags out through Qt (XDND on X11), offered as a copy only. Main thread; start() runs a nested
// event loop until the drop or the cancel.
class DragOutQt final : public DragOut {
public:
    bool available() const override;
    void start(const DragPayload& payload, const ImagePtr& picture) override;
    // What a payload offers: a text as plain text; a file as its URL; a link as its URL and text.
    static QMimeData* mimeData(const DragPayload& payload);

private:
    // The drag's source: no view, which may be gone before the drag ends.
    QObject m_source;
};

} // namespace vanto
