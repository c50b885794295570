#include "Linux/PasteboardQt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace vanto {

namespace {
const QMimeData* board() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
}

std::vector<std::string> urlTexts(bool filesOnly) {
    std::vector<std::string> out;
    const QMimeData* data = board();
    if (!data || !data->hasUrls()) return out;
    for (const QUrl& url : data->urls())
        if (url.isValid() && (!filesOnly || url.isLocalFile()))
            out.push_back(url.toString(QUrl::FullyEncoded).toStdString());
    return out;
}

std::optional<Bytes> dataOf(const char* type) {
    const QMimeData* data = board();
    if (!data || !data->hasFormat(QString::fromLatin1(type))) return std::nullopt;
    const QByteArray bytes = data->data(QString::fromLatin1(type));
    if (bytes.isEmpty()) return std::nullopt;
    return Bytes(bytes.begin(), bytes.end());
}
} // namespace

bool PasteboardQt::available() const {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QGuiApplication::clipboard();
}

std::vector<std::string> PasteboardQt::fileURLs() const {
    return urlTexts(true);
}

std::vector<std::string> PasteboardQt::urls() const {
    return urlTexts(false);
}

std::optional<std::string> PasteboardQt::string() const {
    const QMimeData* data = board();
    if (!data || !data->hasText()) return std::nullopt;
    return data->text().toStdString();
}

std::optional<Bytes> PasteboardQt::pngData() const {
    return dataOf("image/png");
}

std::optional<Bytes> PasteboardQt::tiffData() const {
    return dataOf("image/tiff");
}

} // namespace vanto
