#include "Linux/FileIconsQt.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QPixmap>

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
} // namespace

FileIconsQt::FileIconsQt() {
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& p : xdgIconFolders())
        if (!paths.contains(p)) paths << p;
    QIcon::setThemeSearchPaths(paths);
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    if (QIcon::themeName().isEmpty()) QIcon::setThemeName(QStringLiteral("Adwaita"));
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

ImagePtr FileIconsQt::icon(const std::string& path, int pixels) {
    if (pixels <= 0) return nullptr;
    const QStringList names = iconNames(QString::fromStdString(path));
    const QString key = names.join(QLatin1Char('|')) + QLatin1Char('@') + QString::number(pixels);
    if (auto it = m_drawn.constFind(key); it != m_drawn.constEnd()) return *it;
    ImagePtr made;
    for (const QString& name : names) {
        const QIcon icon = QIcon::fromTheme(name);
        if (icon.isNull()) continue;
        const QImage img = icon.pixmap(QSize(pixels, pixels), 1.0).toImage();
        if (img.isNull()) continue;
        made = std::make_shared<QtImage>(img);
        break;
    }
    m_drawn.insert(key, made);
    return made;
}

} // namespace vanto
