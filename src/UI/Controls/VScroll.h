#pragma once

#include <QScrollArea>

namespace vanto {

// A vertical scroller without scroll bars; in a snapshot a plain frame, top-aligned, that cuts off
// what does not fit instead of scrolling.
class VScroll : public QScrollArea {
    Q_OBJECT
public:
    explicit VScroll(QWidget* content, QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* e) override;
};

} // namespace vanto
