/*
 * Translates between Qt's clipboard and the port's strings and bytes. The readers share board(),
 * which yields null when there is no GUI application or clipboard, so each of them then reports
 * nothing. Writing is split in two: mimeData() builds the content without touching the clipboard,
 * and write() hands it over.
 */
#include "Linux/PasteboardQt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace vanto {

namespace {
// The clipboard owns the returned object and may replace it when its content changes, so use it at
// once and do not store or delete it.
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

// The caller owns the returned object until it passes it on. Order within URLs and within texts
// follows the list, but a single text is enough to keep the URLs out of the plain text.
QMimeData* PasteboardQt::mimeData(const std::vector<PasteboardObject>& objects) {
    if (objects.empty()) return nullptr;
    QList<QUrl> urls;
    QStringList texts, urlTexts;
    QByteArray copiedFiles("copy");
    for (const auto& o : objects) {
        const QString value = QString::fromStdString(o.value);
        if (o.kind == PasteboardObject::Kind::text) {
            texts << value;
            continue;
        }
        const QUrl url(value);
        urls << url;
        // Local files appear in the text fallback as ordinary paths, other URLs exactly as given.
        urlTexts << (url.isLocalFile() ? url.toLocalFile() : value);
        if (url.isLocalFile()) copiedFiles += "\n" + url.toEncoded();
    }
    auto* data = new QMimeData;
    if (!urls.isEmpty()) data->setUrls(urls);
    // The list starts as the bare word copy and gains a line break with each local file, so a line
    // break means at least one file was added. Web links alone do not produce this format.
    if (copiedFiles.contains('\n'))
        data->setData(QStringLiteral("x-special/gnome-copied-files"), copiedFiles);
    data->setText((texts.isEmpty() ? urlTexts : texts).join(QLatin1Char('\n')));
    return data;
}

void PasteboardQt::write(const std::vector<PasteboardObject>& objects) {
    if (!available()) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Clearing first means an empty list leaves an empty clipboard. setMimeData() then takes
    // ownership of the new object.
    clipboard->clear(QClipboard::Clipboard);
    if (QMimeData* data = mimeData(objects)) clipboard->setMimeData(data, QClipboard::Clipboard);
}

} // namespace vanto
