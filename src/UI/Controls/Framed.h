#pragma once

#include <QMargins>
#include <QWidget>

namespace vanto {

// A fixed frame that centres one child of a fixed size together with its padding, the way a
// padded view sits in a larger frame. Children never leave the frame's bounds.
class Framed : public QWidget {
    Q_OBJECT
public:
    Framed(QWidget* child, QSize childSize, QMargins padding, QSize frame, QWidget* parent = nullptr);
    // The child fills the width between its paddings instead of keeping its own width.
    void setFillWidth(bool on) {
        m_fillWidth = on;
        place();
    }
    QWidget* child() const { return m_child; }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    void place();
    QWidget* m_child;
    QSize m_childSize;
    QMargins m_padding;
    bool m_fillWidth = false;
};

} // namespace vanto
