/*
 * Centres the child and its padding as one block, so uneven padding shifts the child.
 */
#include "UI/Controls/Framed.h"

namespace vanto {

Framed::Framed(QWidget* child, QSize childSize, QMargins padding, QSize frame, QWidget* parent)
    : QWidget(parent), m_child(child), m_childSize(childSize), m_padding(padding) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(frame);
    child->setParent(this);
    place();
}

// In a frame 100 wide, a child of 60 with 10 left and 0 right padding starts at (100 - 70) / 2 +
// 10 = 25.
void Framed::place() {
    const int w = m_fillWidth ? width() - m_padding.left() - m_padding.right() : m_childSize.width();
    const int outerW = w + m_padding.left() + m_padding.right();
    const int outerH = m_childSize.height() + m_padding.top() + m_padding.bottom();
    const int x = (width() - outerW) / 2 + m_padding.left();
    const int y = (height() - outerH) / 2 + m_padding.top();
    m_child->setGeometry(x, y, w, m_childSize.height());
}

} // namespace vanto
