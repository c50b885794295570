#include "Linux/FileIconsQt.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QMimeDatabase>

#include "Linux/QtImage.h"

namespace vanto {

namespace {
// Where the XDG rules put icon themes; platforms without a desktop theme (offscreen) know none.
QStringList xdgIconFolders() {
    QStringList out{QDir::homePath() + QStringLiteral("/.icons")};
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    out << (dataHome.startsWith(QLatin1Char('/')) ? dataHome
                                                  : QDir::homePath() + QStringLiteral("/.local/share")) +
               QStringLiteral("/icons");
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty()) dirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& d : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        out << d + QStringLiteral("/icons");
    return out;
}

// Qt's own icon lookups (application icons) get the same folders and fallback. Only names are set
// here: Qt reads a theme's index when it is first asked for an icon, not now.
QStringList setUpQtThemes() {
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& p : xdgIconFolders())
        if (!paths.contains(p)) paths << p;
    QIcon::setThemeSearchPaths(paths);
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    if (QIcon::themeName().isEmpty()) QIcon::setThemeName(QStringLiteral("Adwaita"));
    return {QIcon::themeName(), QIcon::fallbackThemeName()};
}

QImage readIcon(const QString& file, int pixels) {
    QImageReader reader(file);
    const QSize natural = reader.size();
    // Drawn no larger than asked: a scalable picture is drawn at that size, a bitmap scaled down.
    if (natural.isValid() &&
        (natural.width() > pixels || natural.height() > pixels || reader.format() == "svg"))
        reader.setScaledSize(natural.scaled(pixels, pixels, Qt::KeepAspectRatio));
    QImage img = reader.read();
    if (img.isNull() || (img.width() <= pixels && img.height() <= pixels)) return img;
    return img.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
} // namespace

FileIconsQt::FileIconsQt() : m_theme(xdgIconFolders(), setUpQtThemes()) {
    m_pool.setMaxThreadCount(1);
}

FileIconsQt::~FileIconsQt() {
    m_pool.waitForDone();
}

QStringList FileIconsQt::iconNames(const QString& path) {
    const QFileInfo info(path);
    QMimeDatabase db;
    // A file that is gone is known by its name alone.
    const QMimeType type =
        info.exists() ? db.mimeTypeForFile(info) : db.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    QStringList names;
    if (info.isDir()) names << QStringLiteral("folder") << QStringLiteral("inode-directory");
    names << type.iconName() << type.genericIconName();
    names << QStringLiteral("text-x-generic") << QStringLiteral("application-x-generic");
    names.removeAll(QString());
    names.removeDuplicates();
    return names;
}

QImage FileIconsQt::make(const QString& path, int pixels) {
    if (pixels <= 0) return {};
    const QStringList names = iconNames(path);
    const QString key = names.join(QLatin1Char('|')) + QLatin1Char('@') + QString::number(pixels);
    std::lock_guard lock(m_lock);
    if (auto it = m_drawn.constFind(key); it != m_drawn.constEnd()) return *it;
    QImage made;
    QStringList left = names;
    // A file the theme names but that cannot be read gives way to the next name.
    while (made.isNull() && !left.isEmpty()) {
        const QString file = m_theme.find(left, pixels);
        if (file.isEmpty()) break;
        made = readIcon(file, pixels);
        const qsizetype at = left.indexOf(QFileInfo(file).completeBaseName());
        if (at < 0) break;
        left = left.mid(at + 1);
    }
    m_drawn.insert(key, made);
    return made;
}

void FileIconsQt::request(const std::string& path, int pixels, std::function<void(ImagePtr)> done) {
    const QString file = QString::fromStdString(path);
    m_pool.start([this, file, pixels, done = std::move(done)] {
        QImage img = make(file, pixels);
        done(img.isNull() ? nullptr : std::make_shared<QtImage>(std::move(img)));
    });
}

} // namespace vanto
