/*
 * Decodes picture bytes to a bounded size and averages the colour of decoded pictures. The size is
 * read before any pixels, so a large picture can be reduced by the reader itself; averageColor()
 * then works on the QtImage that downsample() returns.
 */
#include "Linux/ImageCodecQt.h"

#include <QBuffer>
#include <QImageReader>

#include "Core/Color.h"

namespace vanto {

ImagePtr ImageCodecQt::downsample(const std::string& bytes, int maxPixels) {
    if (bytes.empty() || maxPixels <= 0) return nullptr;
    // This wraps the caller's bytes without a copy; they outlive the reader, which is local.
    QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (!size.isValid()) return nullptr;
    // The orientation may swap the sides; the longer one is what is limited either way.
    if (size.width() > maxPixels || size.height() > maxPixels) {
        size.scale(maxPixels, maxPixels, Qt::KeepAspectRatio);
        // A 4000x10 picture limited to 100 scales to 100x0, so each side is raised to at least 1.
        reader.setScaledSize(size.expandedTo(QSize(1, 1)));
    }
    QImage img = reader.read();
    if (img.isNull()) return nullptr;
    if (img.width() > maxPixels || img.height() > maxPixels)
        img = img.scaled(maxPixels, maxPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return std::make_shared<QtImage>(std::move(img));
}

std::optional<Color> ImageCodecQt::averageColor(const Image& image) {
    // Images of another class have no average here.
    auto* q = dynamic_cast<const QtImage*>(&image);
    if (!q || q->image().isNull()) return std::nullopt;
    // Premultiplied, so transparent pixels count as black, like drawing into one opaque pixel.
    const QImage src = q->image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double r = 0, g = 0, b = 0;
    for (int y = 0; y < src.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            r += qRed(line[x]);
            g += qGreen(line[x]);
            b += qBlue(line[x]);
        }
    }
    // Dividing by 255 as well brings each channel to 0..1.
    const double n = double(src.width()) * src.height() * 255.0;
    if (n <= 0) return std::nullopt;
    return Color{r / n, g / n, b / n, 1};
}

} // namespace vanto
