/*
 * Draws a drop target and passes dropped data to the `send` callback. Drag events drive two
 * separate signals: `dragInside` reports that a drag is over the zone, while the targeted state
 * controls the highlight and caption and is set only when sending is possible. Leaving and
 * dropping both clear the two. The button is a real child widget while the symbol and caption are
 * painted, so place() and paintEvent() must compute the same vertical stack.
 */
#include "UI/Shelf/AirDropZone.h"

#include <QDragEnterEvent>
#include <QFontMetricsF>
#include <QMimeData>
#include <QPainter>

#include "Core/Color.h"
#include "Model/Services/ShelfModel.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Palette.h"
#include "UI/Controls/Snapshot.h"
#include "UI/Shelf/ShelfAction.h"

namespace vanto {

namespace {
constexpr double kSymbol = 22, kSpacing = 7;
QFont captionFont() {
    return Fonts::text(12, QFont::DemiBold);
}
QColor blue(double alpha = 1) {
    Color c = Palette::systemBlue();
    c.alpha = alpha;
    return Paint::qcolor(c);
}
} // namespace

AirDropZone::AirDropZone(ShelfModel& shelf, std::function<void(bool)> dragInside,
                         std::function<bool(const QMimeData&)> send, QWidget* parent)
    : QWidget(parent), m_shelf(shelf), m_dragInside(std::move(dragInside)), m_send(std::move(send)) {
    // The click handler keeps this pointer, so the model has to outlive the button.
    ShelfModel* model = &shelf;
    // There is no window of nearby devices here: the button opens the file manager instead.
    m_open = new ShelfCapsuleButton(
        QStringLiteral("Open AirDrop"), {}, QStringLiteral("Open Files"),
        [model] { model->openAirDropWindow(); }, this);
    setAcceptDrops(true);
    place();
}

QString AirDropZone::caption() const {
    return m_targeted ? QStringLiteral("Let go to AirDrop") : QStringLiteral("Drop here to AirDrop");
}

// An empty callback makes this false, which is also what lets dropEvent() call m_send without a
// check of its own.
bool AirDropZone::canSend() const {
    return m_send && m_shelf.canAirDrop();
}

void AirDropZone::setTargeted(bool on) {
    if (on == m_targeted) return;
    m_targeted = on;
    update();
}

void AirDropZone::resizeEvent(QResizeEvent*) {
    place();
}

// Centres the stack of symbol, caption and button, then puts the button at its bottom. With a
// caption 15 high and a button 22 high, the total is 22 + 7 + 15 + 7 + 22 = 73; in a zone 120 high
// the stack starts at 23.5 and the button at 74.5, cut to 74. Change the spacing here and in
// paintEvent() together.
void AirDropZone::place() {
    const QSize b = m_open->sizeHint();
    const double total = kSymbol + kSpacing + QFontMetricsF(captionFont()).height() + kSpacing + b.height();
    const double top = (height() - total) / 2;
    m_open->setGeometry(int((width() - b.width()) / 2), int(top + total - b.height()), b.width(), b.height());
}

void AirDropZone::dragEnterEvent(QDragEnterEvent* e) {
    if (Snapshot::isSet(this)) {
        e->ignore();
        return;
    }
    // Taken even when nothing can be sent, so the drag stays with the panel rather than falling
    // through to it (which would put it on the shelf instead).
    e->setDropAction(Qt::CopyAction);
    e->accept();
    // Reported even when nothing can be sent, since the pointer is over the zone either way.
    if (m_dragInside) m_dragInside(true);
    setTargeted(canSend());
}

void AirDropZone::dragMoveEvent(QDragMoveEvent* e) {
    // Moves are accepted only for data that carries URLs, and sendability is asked again on each
    // move because the model's answer may change during a drag.
    if (canSend() && e->mimeData() && e->mimeData()->hasUrls()) {
        e->setDropAction(Qt::CopyAction);
        e->accept();
    } else {
        e->ignore();
    }
}

void AirDropZone::dragLeaveEvent(QDragLeaveEvent*) {
    setTargeted(false);
    if (m_dragInside) m_dragInside(false);
}

void AirDropZone::dropEvent(QDropEvent* e) {
    // Qt sends no leave event after a drop, so the highlight and the inside report are cleared
    // here, before the send callback runs.
    setTargeted(false);
    if (m_dragInside) m_dragInside(false);
    if (canSend() && e->mimeData() && m_send(*e->mimeData())) {
        e->setDropAction(Qt::CopyAction);
        e->accept();
    } else {
        e->ignore();
    }
}

void AirDropZone::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRectF r = QRectF(rect());
    p.fillPath(Paint::rounded(r, 16), blue(m_targeted ? 0.22 : 0.07));
    const double line = m_targeted ? 2 : 1;
    p.setPen(QPen(m_targeted ? blue() : Paint::white(0.10), line));
    p.setBrush(Qt::NoBrush);
    // A pen straddles its path, so the path is inset by half the line width to keep the stroke
    // inside the widget. At width 2 the inset is 1 and the corner radius 15.
    p.drawPath(Paint::rounded(r.adjusted(line / 2, line / 2, -line / 2, -line / 2), 16 - line / 2));
    const QFontMetricsF fm(captionFont());
    const double total = kSymbol + kSpacing + fm.height() + kSpacing + m_open->sizeHint().height();
    double y = (height() - total) / 2;
    Paint::drawSymbol(p, "dot.radiowaves.up.forward", kSymbol, QRectF(0, y, width(), kSymbol),
                      m_targeted ? blue() : Paint::qcolor(Palette::dim()));
    y += kSymbol + kSpacing;
    p.setPen(Qt::white);
    p.setFont(captionFont());
    p.drawText(QRectF(8, y, width() - 16, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
               fm.elidedText(caption(), Qt::ElideRight, width() - 16));
}

} // namespace vanto
