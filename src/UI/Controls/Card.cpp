#include "UI/Controls/Card.h"

#include <QPainter>
#include <QVBoxLayout>

#include "UI/Controls/Paint.h"

namespace vanto {

Card::Card(QWidget* content, QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_layout->setContentsMargins(12, 12, 12, 12);
    m_layout->setSpacing(0);
    m_layout->addStretch(1);
    if (content) setContent(content);
}

void Card::setContent(QWidget* content) {
    if (m_content) {
        m_layout->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = content;
    if (content) m_layout->insertWidget(0, content, 0, Qt::AlignTop | Qt::AlignLeft);
}

void Card::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(Paint::rounded(rect(), 16), Paint::white(0.065));
}

} // namespace vanto
