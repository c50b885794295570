/*
 * Makes thumbnails on pool threads and hands each to the request's callback. A request runs
 * make(), which decodes the file itself when Qt can read it and otherwise falls back to
 * fromCache(), which looks for a stored PNG whose text chunks match the file's URI and
 * modification time. Both paths decode through readScaled(), which checks the size in the header
 * before any pixels are read.
 */
#include "Linux/ThumbnailerQt.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QScreen>
#include <QUrl>

#include "Linux/QtImage.h"

namespace vanto {

namespace {
// Gives a null image when the header states no size, since the pixel limit could not be checked
// then.
QImage readScaled(QImageReader& reader, int pixels, qint64 maxPixels) {
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return {};
    // Widened to 64 bits before multiplying, as the product of two large int sides can overflow.
    if (qint64(size.width()) * size.height() > maxPixels) return {};
    // Long thin images would round to a zero side: 4000x10 at 100 pixels scales to 100x0, which
    // expandedTo makes 100x1.
    if (size.width() > pixels || size.height() > pixels)
        reader.setScaledSize(size.scaled(pixels, pixels, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage img = reader.read();
    if (img.isNull()) return {};
    if (img.width() > pixels || img.height() > pixels)
        img = img.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The text chunks before the image data of a PNG file (Qt's reader mangles keys holding "::").
// Only the file's start is read, and every length is checked against what was read.
QHash<QByteArray, QByteArray> pngTexts(const QString& path) {
    QHash<QByteArray, QByteArray> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return out;
    const QByteArray head = file.read(64 * 1024);
    if (!head.startsWith("\x89PNG\r\n\x1a\n")) return out;
    qsizetype at = 8;
    // A chunk is 12 bytes (length, type, checksum) plus its body, so a 13-byte first chunk at 8
    // puts the next at 33. The loop condition also keeps the subtraction below from going
    // negative.
    while (at + 12 <= head.size()) {
        const auto* p = reinterpret_cast<const unsigned char*>(head.constData() + at);
        const quint32 length = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
        const QByteArray type = head.mid(at + 4, 4);
        if (type == "IDAT" || length > quint32(head.size() - at - 12)) break;
        const QByteArray body = head.mid(at + 8, qsizetype(length));
        const qsizetype nul = body.indexOf('\0');
        if (nul > 0) {
            if (type == "tEXt") out.insert(body.left(nul), body.mid(nul + 1));
            // Compressed text (method 0, zlib); the size hint is only where inflating starts.
            if (type == "zTXt" && body.size() > nul + 2 && body[nul + 1] == 0)
                out.insert(body.left(nul), qUncompress(QByteArray("\0\0\x10\0", 4) + body.mid(nul + 2)));
        }
        at += 12 + qsizetype(length);
    }
    return out;
}

QString cacheRoot() {
    // A relative or unset XDG_CACHE_HOME is ignored in favour of ~/.cache.
    const QString xdg = qEnvironmentVariable("XDG_CACHE_HOME");
    return (xdg.startsWith(QLatin1Char('/')) ? xdg : QDir::homePath() + QStringLiteral("/.cache")) +
           QStringLiteral("/thumbnails");
}
} // namespace

ThumbnailerQt::ThumbnailerQt(std::optional<double> scale) : m_scale(scale) {
    // Two at a time: enough to keep up with a shelf, few enough to leave the machine responsive.
    m_pool.setMaxThreadCount(2);
}

ThumbnailerQt::~ThumbnailerQt() {
    // Queued requests are finished too, so no callback runs after the destructor returns.
    m_pool.waitForDone();
}

double ThumbnailerQt::backingScale() const {
    if (m_scale) return *m_scale;
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    return screen ? screen->devicePixelRatio() : 2;
}

void ThumbnailerQt::request(const std::string& path, int pixels, std::function<void(ImagePtr)> done) {
    const QString file = QString::fromStdString(path);
    // The callback runs on the worker thread, with null when no thumbnail could be made.
    m_pool.start([file, pixels, done = std::move(done)] {
        QImage img = make(file, pixels);
        done(img.isNull() ? nullptr : std::make_shared<QtImage>(std::move(img)));
    });
}

QImage ThumbnailerQt::make(const QString& path, int pixels) {
    if (pixels <= 0) return {};
    const QFileInfo info(path);
    if (info.isFile()) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        if (reader.canRead()) {
            // An 8000x6000 JPEG (48 million pixels) is decoded here, while a PNG of that size
            // exceeds its limit and goes to the cache.
            const bool scaledInReader = reader.format() == "jpeg";
            QImage img = readScaled(reader, pixels, scaledInReader ? maxScaledPixels : maxWholePixels);
            if (!img.isNull()) return img;
        }
    }
    return fromCache(path, pixels);
}

QImage ThumbnailerQt::fromCache(const QString& path, int pixels) {
    const QFileInfo info(path);
    if (!info.exists()) return {};
    const QByteArray uri = QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded();
    // The cache names a thumbnail by the MD5 of the file's encoded URI, so the same bytes must
    // serve for the name and the Thumb::URI check.
    const QString name = QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) +
                         QStringLiteral(".png");
    const qint64 mtime = info.lastModified().toSecsSinceEpoch();
    // The smallest size that is large enough first, then the larger ones, then the smaller.
    static const std::pair<int, const char*> kSizes[] = {
        {128, "normal"}, {256, "large"}, {512, "x-large"}, {1024, "xx-large"}};
    // For 200 pixels the order is large, x-large, xx-large, then normal; for 2000 it is xx-large
    // down to normal.
    std::vector<const char*> order;
    for (const auto& [px, dir] : kSizes)
        if (px >= pixels) order.push_back(dir);
    for (auto it = std::rbegin(kSizes); it != std::rend(kSizes); ++it)
        if (it->first < pixels) order.push_back(it->second);
    for (const char* dir : order) {
        const QString cached = cacheRoot() + QLatin1Char('/') + QLatin1String(dir) + QLatin1Char('/') + name;
        const auto texts = pngTexts(cached);
        // A thumbnail of an older version of the file, or of another file, is not this file's.
        if (texts.value("Thumb::URI") != uri) continue;
        bool ok = false;
        // A fractional stamp is cut to whole seconds to compare with mtime; a missing or malformed
        // one leaves ok false and the entry is passed over.
        const qint64 stamp = qint64(texts.value("Thumb::MTime").toDouble(&ok));
        if (!ok || stamp != mtime) continue;
        QImageReader reader(cached, "png");
        QImage img = readScaled(reader, pixels, maxWholePixels);
        if (!img.isNull()) return img;
    }
    return {};
}

} // namespace vanto
