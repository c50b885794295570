/*
 * Shows the first picture that is there: the image, then the fallback, then a drawn symbol.
 * setImages() swaps the pictures and asks for a repaint; paintEvent() hands draw() to the cache
 * under a key made from both of them.
 */
#include "UI/Controls/Artwork.h"

#include <QHashFunctions>
#include <QPainter>
#include <cmath>

#include "UI/Controls/Paint.h"

namespace vanto {

Artwork::Artwork(QImage image, QImage fallback, double size, double radius, QWidget* parent)
    : QWidget(parent), m_image(std::move(image)), m_fallback(std::move(fallback)), m_size(size),
      m_radius(radius) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
}

// The cache keys are compared first because that is cheap; only when they differ are the pixels
// compared, which catches an equal picture decoded anew.
void Artwork::setImages(QImage image, QImage fallback) {
    // Players report again and again with the same picture; an unchanged one is not redrawn.
    const auto same = [](const QImage& a, const QImage& b) { return a.cacheKey() == b.cacheKey() || a == b; };
    if (same(image, m_image) && same(fallback, m_fallback)) return;
    m_image = std::move(image);
    m_fallback = std::move(fallback);
    update();
}

void Artwork::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Size and radius are not in the key because they are set only in the constructor. If either
    // becomes changeable, it must join the key.
    const quint64 key = qHashMulti(0, m_image.cacheKey(), m_fallback.cacheKey());
    m_cache.paint(p, rect(), key, [this](QPainter& q) { draw(q); });
}

void Artwork::draw(QPainter& p) const {
    const QRectF box((width() - m_size) / 2, (height() - m_size) / 2, m_size, m_size);
    p.setClipPath(Paint::rounded(box, m_radius));
    if (!m_image.isNull()) {
        // Fill the square, cropping the longer side.
        const QSizeF s = QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        // A 200 x 100 image in a box of 50 scales to 100 x 50, and the clip cuts 25 from each
        // side.
        p.drawImage(QRectF(box.center() - QPointF(s.width() / 2, s.height() / 2), s), m_image);
    } else if (!m_fallback.isNull()) {
        // The margin is 8 % on each side: a size of 50 leaves an inner square of 42.
        const QRectF inner = box.adjusted(m_size * 0.08, m_size * 0.08, -m_size * 0.08, -m_size * 0.08);
        const QSizeF s = QSizeF(m_fallback.size()).scaled(inner.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(inner.center() - QPointF(s.width() / 2, s.height() / 2), s), m_fallback);
    } else {
        p.fillRect(box, Paint::white(0.1));
        Paint::drawSymbol(p, "music.note", m_size * 0.42, box, Paint::white(0.6));
    }
}

} // namespace vanto
