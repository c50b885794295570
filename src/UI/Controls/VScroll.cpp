/*
 * Sets up a see-through vertical scroll area without visible bars, whose wheel handling is
 * switched off in still images. The hidden vertical bar still holds the scroll position.
 */
#include "UI/Controls/VScroll.h"

#include <QScrollBar>
#include <QWheelEvent>

#include "UI/Controls/Snapshot.h"

namespace vanto {

VScroll::VScroll(QWidget* content, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content is resized with the viewport, down to its minimum size.
    setWidgetResizable(true);
    setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_TranslucentBackground);
    setWidget(content);
    // setWidget paints the content's own background; the card beneath shows through instead.
    if (content) content->setAutoFillBackground(false);
}

void VScroll::wheelEvent(QWheelEvent* e) {
    if (Snapshot::isSet(this)) {
        verticalScrollBar()->setValue(0);
        // An ignored wheel event passes on to the parent widget.
        e->ignore();
        return;
    }
    QScrollArea::wheelEvent(e);
}

} // namespace vanto
