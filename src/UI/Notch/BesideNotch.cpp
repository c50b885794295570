/*
 * Holds two child widgets at the outer ends of a row and places them again on each resize, so they
 * follow its edges.
 */
#include "UI/Notch/BesideNotch.h"

#include <cmath>

namespace vanto {

BesideNotch::BesideNotch(QWidget* left, QWidget* right, Size notch, double side, QWidget* parent)
    : QWidget(parent), m_notch(notch), m_side(side) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Rounded up so the sides and the notch fit: sides of 74 and a notch of 200.5 need 348.5, so
    // 349.
    setMinimumSize(int(std::ceil(2 * side + notch.width)), int(std::round(notch.height)));
    setSides(left, right);
}

void BesideNotch::setSides(QWidget* left, QWidget* right) {
    // A view passed in again is kept, not deleted.
    if (m_left && m_left != left) m_left->deleteLater();
    if (m_right && m_right != right) m_right->deleteLater();
    m_left = left;
    m_right = right;
    for (QWidget* w : {left, right})
        if (w) {
            w->setParent(this);
            w->show();
        }
    place();
}

void BesideNotch::place() {
    const int side = int(std::round(m_side));
    const int h = int(std::round(m_notch.height));
    if (m_left) m_left->setGeometry(0, 0, side, h);
    if (m_right) m_right->setGeometry(width() - side, 0, side, h);
}

} // namespace vanto
