#pragma once

#include <QImage>

#include "Ports/Image.h"

namespace vanto {

// The model's image handle around a QImage; views take the QImage back out.
class QtImage final : public Image {
public:
    explicit QtImage(QImage image)
        : m_image(std::move(image)),
          // Also kept in the one format every view can wrap without copying (a shared copy when
          // it is that format already).
          m_drawable(m_image.format() == QImage::Format_ARGB32_Premultiplied || m_image.isNull()
                         ? m_image
                         : m_image.convertToFormat(QImage::Format_ARGB32_Premultiplied)) {}
    int pixelWidth() const override { return m_image.width(); }
    int pixelHeight() const override { return m_image.height(); }
    std::optional<Pixels> pixels() const override {
        if (m_drawable.isNull()) return std::nullopt;
        return Pixels{m_drawable.constBits(), m_drawable.width(), m_drawable.height(),
                      int(m_drawable.bytesPerLine())};
    }
    const QImage& image() const { return m_image; }

    static const QImage* of(const ImagePtr& p) {
        auto* q = dynamic_cast<const QtImage*>(p.get());
        return q ? &q->m_image : nullptr;
    }

private:
    QImage m_image;
    QImage m_drawable;
};

} // namespace vanto
