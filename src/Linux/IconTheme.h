#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

namespace vanto {

// Finds icon files in freedesktop icon themes without Qt's icon loader, so it can run on a worker
// thread. Of the sizes a theme has, the smallest that covers the asked pixels is taken (the
// largest where none does), so no more is decoded than is drawn. Not thread-safe: one thread at a
// time.
class IconTheme {
public:
    // `roots`: the folders holding themes, searched in order; `themes`: the themes to look in
    // first, each followed by the themes it inherits; hicolor comes last.
    IconTheme(QStringList roots, QStringList themes);

    // The file of the first name any theme has, or empty.
    QString find(const QStringList& names, int pixels);

private:
    struct Dir {
        QString name;
        int size = 0;
        int scale = 1;
    };
    struct Theme {
        QStringList folders; // the theme's folder under each root that has one
        QVector<Dir> dirs;
        QStringList inherits;
    };
    struct Candidate {
        QString file;
        qint64 covers = 0;
    };
    const Theme& theme(const QString& name);
    const QStringList& chain();
    const QSet<QString>& listing(const QString& folder);
    Candidate best(const Theme& theme, const QString& name, int pixels);

    QStringList m_roots;
    QStringList m_first;
    QStringList m_chain;
    QHash<QString, Theme> m_themes;
    QHash<QString, QSet<QString>> m_listings;
};

} // namespace vanto
