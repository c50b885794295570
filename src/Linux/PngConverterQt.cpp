#include "Linux/PngConverterQt.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImage>
#include <QImageReader>
#include <cstring>

namespace vanto {

bool PngConverterQt::available() const {
    return !QImageReader::supportedImageFormats().isEmpty();
}

std::optional<Bytes> PngConverterQt::png(const Bytes& encoded) const {
    QImage image;
    if (encoded.empty() ||
        !image.loadFromData(reinterpret_cast<const uchar*>(encoded.data()), static_cast<int>(encoded.size())))
        return std::nullopt;
    // A fresh image of the same pixels, so text chunks and other metadata of the source are not
    // carried into the file; the colour space stays, as it is part of how the pixels look.
    QImage clean(image.size(), image.format());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(clean.scanLine(y), image.constScanLine(y),
                    static_cast<std::size_t>(image.bytesPerLine()));
    clean.setColorTable(image.colorTable());
    clean.setColorSpace(image.colorSpace());
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    if (!clean.save(&buffer, "PNG")) return std::nullopt;
    return Bytes(out.begin(), out.end());
}

} // namespace vanto
