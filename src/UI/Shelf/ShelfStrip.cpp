/*
 * Holds a row of widgets in a scroll area without visible scroll bars and turns wheel movement
 * into sideways scrolling. The row takes its size from its own layout, so it can grow wider than
 * the view. Presses and context-menu requests that reach the strip itself go to the callbacks
 * given at construction. While targeted, it paints a dashed frame around its edge.
 */
#include "UI/Shelf/ShelfStrip.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <cstdlib>

#include "Core/Color.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Palette.h"
#include "UI/Controls/Snapshot.h"
#include "UI/Shelf/ShelfMenu.h"

namespace vanto {

ShelfStrip::ShelfStrip(std::function<void()> emptyClick, std::function<void()> paste, QWidget* parent)
    : QWidget(parent), m_emptyClick(std::move(emptyClick)), m_paste(std::move(paste)) {
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area must not stretch the row to the view; the fixed-size constraint on the row's
    // layout sets its size instead.
    m_scroll->setWidgetResizable(false);
    m_scroll->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    m_scroll->viewport()->setAutoFillBackground(false);
    // Wheel events over the row arrive at the viewport, so they are caught there before the scroll
    // area handles them.
    m_scroll->viewport()->installEventFilter(this);
    m_row = new QWidget;
    m_row->setAttribute(Qt::WA_TranslucentBackground);
    m_rowLayout = new QHBoxLayout(m_row);
    m_rowLayout->setContentsMargins(2, 4, 2, 4);
    m_rowLayout->setSpacing(6);
    m_rowLayout->setSizeConstraint(QLayout::SetFixedSize);
    // The scroll area takes ownership of the row, which is why the row was created without a
    // parent.
    m_scroll->setWidget(m_row);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
}

void ShelfStrip::setTargeted(bool on) {
    if (on == m_targeted) return;
    m_targeted = on;
    update();
}

bool ShelfStrip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        // A still image never scrolls; live, an up-and-down wheel moves the row sideways.
        if (!Snapshot::isSet(this)) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            const QPoint d = wheel->angleDelta();
            QScrollBar* bar = m_scroll->horizontalScrollBar();
            // The larger axis wins, and a tie goes to the vertical one. A usual wheel notch of
            // -120 gives 120 / 2 = 60 to the right; the scroll bar keeps the value within its
            // range.
            bar->setValue(bar->value() - (std::abs(d.x()) > std::abs(d.y()) ? d.x() : d.y()) / 2);
        }
        // Handled in both cases, so the scroll area does not act on the wheel as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ShelfStrip::mousePressEvent(QMouseEvent* e) {
    if (m_emptyClick) m_emptyClick();
    // The base class ignores the press, so it still travels on to the parent widget.
    QWidget::mousePressEvent(e);
}

void ShelfStrip::contextMenuEvent(QContextMenuEvent* e) {
    if (Snapshot::isSet(this)) return;
    QMenu* menu = ShelfMenu::make();
    // The menu can outlive this strip, so the action holds its own copy of the callback and uses
    // the menu as its context, not `this`.
    auto paste = m_paste;
    connect(menu->addAction(QStringLiteral("Paste")), &QAction::triggered, menu, [paste] {
        if (paste) paste();
    });
    // Returns at once, while the menu stays open on its own.
    menu->popup(e->globalPos());
    e->accept();
}

void ShelfStrip::paintEvent(QPaintEvent*) {
    if (!m_targeted) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(Paint::qcolor(Palette::systemTeal()), 2);
    pen.setDashPattern({3, 2}); // 6 on, 4 off, in widths of the 2 pt line
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Inset by 1, half the pen width, so the whole stroke stays inside the widget.
    p.drawPath(Paint::rounded(QRectF(rect()).adjusted(1, 1, -1, -1), 15));
}

} // namespace vanto
