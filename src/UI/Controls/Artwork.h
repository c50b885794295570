#pragma once

#include <QImage>
#include <QWidget>

#include "UI/Controls/PaintCache.h"

namespace vanto {

// Album art (filling a rounded square), else a fallback image fitted with a margin (a player's
// icon), else a music-note placeholder on a faint square.
class Artwork : public QWidget {
    Q_OBJECT
public:
    Artwork(QImage image, QImage fallback, double size, double radius, QWidget* parent = nullptr);
    void setImages(QImage image, QImage fallback);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void draw(QPainter& p) const;

    QImage m_image;
    QImage m_fallback;
    double m_size;
    double m_radius;
    PaintCache m_cache;
};

} // namespace vanto
