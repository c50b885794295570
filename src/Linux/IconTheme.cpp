/*
 * Looks an icon up by walking names, then the theme chain, then the folders and file kinds of each
 * theme. Theme descriptions, folder listings and the chain are read from disk on first use and
 * kept for the object's life, so later changes on disk go unseen. find() drives it all: chain()
 * fixes the theme order, theme() supplies the folders and best() picks one file per theme.
 */
#include "Linux/IconTheme.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <limits>

namespace vanto {

namespace {
// A scalable picture covers any size; it is taken only where no bitmap does, as it costs more to draw.
constexpr qint64 anySize = std::numeric_limits<int>::max();
const QStringList kinds{QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("xpm")};
} // namespace

IconTheme::IconTheme(QStringList roots, QStringList themes)
    : m_roots(std::move(roots)), m_first(std::move(themes)) {}

// A theme found under no root is cached too, as an empty one. The reference points into m_themes
// and may not survive the next insertion; best() adds only to m_listings, so find() can pass it
// on.
const IconTheme::Theme& IconTheme::theme(const QString& name) {
    if (auto it = m_themes.constFind(name); it != m_themes.constEnd()) return *it;
    Theme t;
    QString index;
    for (const QString& root : m_roots) {
        const QString folder = root + QLatin1Char('/') + name;
        if (!QFileInfo(folder).isDir()) continue;
        t.folders << folder;
        // The first root with an index.theme describes the theme, but the folders of all roots are
        // searched.
        if (index.isEmpty() && QFileInfo::exists(folder + QStringLiteral("/index.theme")))
            index = folder + QStringLiteral("/index.theme");
    }
    if (!index.isEmpty()) {
        const QSettings ini(index, QSettings::IniFormat);
        t.inherits = ini.value(QStringLiteral("Icon Theme/Inherits")).toStringList();
        const QStringList dirs = ini.value(QStringLiteral("Icon Theme/Directories")).toStringList() +
                                 ini.value(QStringLiteral("Icon Theme/ScaledDirectories")).toStringList();
        for (const QString& d : dirs) {
            Dir dir{d, ini.value(d + QStringLiteral("/Size")).toInt(),
                    std::max(1, ini.value(d + QStringLiteral("/Scale"), 1).toInt())};
            // A missing or unreadable Size becomes 0 and drops the folder.
            if (dir.size > 0) t.dirs << dir;
        }
    }
    return *m_themes.insert(name, t);
}

const QStringList& IconTheme::chain() {
    if (!m_chain.isEmpty()) return m_chain;
    // Depth first, each theme once, as the icon theme rules walk the parents; hicolor ends every chain.
    QStringList todo = m_first;
    while (!todo.isEmpty()) {
        const QString name = todo.takeFirst();
        if (name.isEmpty() || name == QLatin1String("hicolor") || m_chain.contains(name)) continue;
        m_chain << name;
        // Parents go before what is left: if A inherits B and C, and B inherits D, the chain is A,
        // B, D, C, hicolor. The contains() test above ends inheritance loops.
        todo = theme(name).inherits + todo;
    }
    m_chain << QStringLiteral("hicolor");
    return m_chain;
}

const QSet<QString>& IconTheme::listing(const QString& folder) {
    if (auto it = m_listings.constFind(folder); it != m_listings.constEnd()) return *it;
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Readable);
    return *m_listings.insert(folder, QSet<QString>(files.begin(), files.end()));
}

IconTheme::Candidate IconTheme::best(const Theme& t, const QString& name, int pixels) {
    // Starting one above anySize lets an svg still win when no bitmap covers. With bitmaps of 32,
    // 64 and 128, asking 48 gives 64, and asking 256 gives the svg, or 128 without one.
    Candidate covering{QString(), anySize + 1}, largest;
    for (const Dir& dir : t.dirs) {
        for (const QString& folder : t.folders) {
            const QSet<QString>& files = listing(folder + QLatin1Char('/') + dir.name);
            if (files.isEmpty()) continue;
            for (const QString& kind : kinds) {
                const QString file = name + QLatin1Char('.') + kind;
                if (!files.contains(file)) continue;
                const qint64 covers = kind == QLatin1String("svg") ? anySize : qint64(dir.size) * dir.scale;
                const QString path = folder + QLatin1Char('/') + dir.name + QLatin1Char('/') + file;
                if (covers >= pixels && covers < covering.covers) covering = {path, covers};
                if (covers > largest.covers) largest = {path, covers};
            }
        }
    }
    return covering.file.isEmpty() ? largest : covering;
}

QString IconTheme::find(const QStringList& names, int pixels) {
    // Names outrank themes and themes outrank size: a small file in an earlier theme beats a
    // covering one in a later theme.
    for (const QString& name : names)
        for (const QString& themeName : chain())
            if (Candidate c = best(theme(themeName), name, pixels); !c.file.isEmpty()) return c.file;
    return {};
}

} // namespace vanto
