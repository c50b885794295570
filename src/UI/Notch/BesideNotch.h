#pragma once

#include <QWidget>

#include "Core/Geometry.h"

namespace vanto {

// Two views in side areas at the outer edges of the shape, with the notch's width left free between
// them; the row is as tall as the notch. The sides follow the shape's edges as it widens.
class BesideNotch : public QWidget {
    Q_OBJECT
public:
    BesideNotch(QWidget* left, QWidget* right, Size notch, double side, QWidget* parent = nullptr);
    // Replaces the two views, deleting the old ones.
    void setSides(QWidget* left, QWidget* right);
    QWidget* left() const { return m_left; }
    QWidget* right() const { return m_right; }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    void place();
    QWidget* m_left = nullptr;
    QWidget* m_right = nullptr;
    Size m_notch;
    double m_side;
};

} // namespace vanto
