#include "Linux/DropProvidersQt.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <variant>

namespace vanto {

namespace {
// A provider over data already in hand: its loads complete at once.
class CopiedProvider final : public ItemProvider {
public:
    struct Url {
        std::string text;
        bool file;
    };
    struct Text {
        std::string text;
    };
    struct Image {
        Bytes data;
    };
    explicit CopiedProvider(std::variant<Url, Text, Image> content) : m_content(std::move(content)) {}

    bool canLoad(Type type) const override {
        if (const auto* u = std::get_if<Url>(&m_content))
            return type == Type::url || (u->file && type == Type::fileURL);
        if (std::holds_alternative<Text>(m_content)) return type == Type::string;
        return type == Type::image;
    }
    void loadURL(std::function<void(std::optional<std::string>)> done) override {
        const auto* u = std::get_if<Url>(&m_content);
        done(u ? std::optional(u->text) : std::nullopt);
    }
    void loadString(std::function<void(std::optional<std::string>)> done) override {
        const auto* t = std::get_if<Text>(&m_content);
        done(t ? std::optional(t->text) : std::nullopt);
    }
    void loadImage(std::function<void(std::optional<Bytes>)> done) override {
        const auto* i = std::get_if<Image>(&m_content);
        done(i ? std::optional(i->data) : std::nullopt);
    }

private:
    std::variant<Url, Text, Image> m_content;
};

std::optional<Bytes> imageData(const QMimeData& data) {
    // Encoded data as the source offered it, PNG first; else the decoded image, encoded here.
    QStringList types = data.formats().filter(QStringLiteral("image/"));
    types.sort();
    if (data.hasFormat(QStringLiteral("image/png"))) types.prepend(QStringLiteral("image/png"));
    for (const QString& type : types) {
        const QByteArray bytes = data.data(type);
        if (!bytes.isEmpty()) return Bytes(bytes.begin(), bytes.end());
    }
    if (!data.hasImage()) return std::nullopt;
    const QImage image = qvariant_cast<QImage>(data.imageData());
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG")) return std::nullopt;
    return Bytes(out.begin(), out.end());
}
} // namespace

ItemProviders DropProvidersQt::of(const QMimeData& data) {
    ItemProviders out;
    if (data.hasUrls()) {
        for (const QUrl& url : data.urls())
            if (url.isValid())
                out.push_back(std::make_shared<CopiedProvider>(
                    CopiedProvider::Url{url.toString(QUrl::FullyEncoded).toStdString(), url.isLocalFile()}));
        if (!out.empty()) return out;
    }
    if (data.hasText()) {
        out.push_back(std::make_shared<CopiedProvider>(CopiedProvider::Text{data.text().toStdString()}));
        return out;
    }
    if (auto image = imageData(data))
        out.push_back(std::make_shared<CopiedProvider>(CopiedProvider::Image{*image}));
    return out;
}

} // namespace vanto
