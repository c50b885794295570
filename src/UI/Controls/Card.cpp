/*
 * Lays one content widget over a stretch inside a painted rounded tile. The layout holds the
 * content at index 0 and the stretch at index 1, and setContent() relies on that order.
 */
#include "UI/Controls/Card.h"

#include <QPainter>
#include <QVBoxLayout>

#include "UI/Controls/Paint.h"

namespace vanto {

Card::Card(QWidget* content, QWidget* parent, bool fill) : QWidget(parent), m_layout(new QVBoxLayout(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_layout->setContentsMargins(12, 12, 12, 12);
    m_layout->setSpacing(0);
    m_layout->addStretch(1);
    if (content) setContent(content, fill);
}

// The card deletes the content it replaces, but only later, so a handler running in the old widget
// can finish. Null just empties the card.
void Card::setContent(QWidget* content, bool fill) {
    if (m_content) {
        m_layout->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = content;
    if (!content) return;
    if (fill)
        m_layout->insertWidget(0, content, 1);
    else
        m_layout->insertWidget(0, content, 0, Qt::AlignTop | Qt::AlignLeft);
    // The stretch below the content takes what a content of its own size leaves.
    m_layout->setStretch(1, fill ? 0 : 1);
}

QColor Card::fill() {
    return Paint::white(0.065);
}

void Card::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    Paint::fillRounded(p, rect(), 16, fill());
}

} // namespace vanto
