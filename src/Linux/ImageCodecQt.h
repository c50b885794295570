#pragma once

#include <QImage>

#include "Ports/ImageCodec.h"

namespace vanto {

// The model's image handle around a QImage; views take the QImage back out.
class QtImage final : public Image {
public:
    explicit QtImage(QImage image) : m_image(std::move(image)) {}
    int pixelWidth() const override { return m_image.width(); }
    int pixelHeight() const override { return m_image.height(); }
    const QImage& image() const { return m_image; }

    static const QImage* of(const ImagePtr& p) {
        auto* q = dynamic_cast<const QtImage*>(p.get());
        return q ? &q->m_image : nullptr;
    }

private:
    QImage m_image;
};

// Decoding with Qt's image readers.
class ImageCodecQt final : public ImageCodec {
public:
    ImagePtr downsample(const std::string& bytes, int maxPixels) override;
    std::optional<Color> averageColor(const Image& image) override;
};

} // namespace vanto
