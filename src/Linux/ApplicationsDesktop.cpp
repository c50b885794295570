/*
 * Maps an application id to its desktop entry, then takes the icon from that entry or launches it.
 * Both icon and open go through desktopFile, which checks the id, turns it into candidate names
 * and takes the first one that has a file. Each call looks the entry up again, and a failed step
 * ends in a null icon or false.
 */
#include "Linux/ApplicationsDesktop.h"

#include <QFile>
#include <QIcon>
#include <QRegularExpression>
#include <QStandardPaths>

#include "Linux/ProcessPosix.h"
#include "Linux/QtImage.h"

namespace vanto {

namespace {
// Players name themselves by other ids than their desktop entries.
QStringList candidates(const QString& id) {
    if (id == QLatin1String("com.spotify.client")) return {"spotify", "com.spotify.Client"};
    // No candidates means no lookup: this id has no icon and cannot be opened.
    if (id == QLatin1String("com.apple.Music")) return {};
    return {id};
}

bool plainId(const QString& id) {
    // The id becomes part of a file name, so a slash is refused anywhere and a dot or dash at the
    // start: "../x" fails at its first character.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]*$"));
    return re.match(id).hasMatch();
}

QString iconName(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // Other groups of the entry, such as its actions, can have an Icon key of their own, so only
    // the main group counts. A translated key such as "Icon[de]=" does not match either.
    bool inEntry = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith('['))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.startsWith(QLatin1String("Icon=")))
            return line.mid(5).trimmed();
    }
    return {};
}
} // namespace

std::string ApplicationsDesktop::desktopFile(const std::string& appID) {
    const QString id = QString::fromStdString(appID);
    if (!plainId(id)) return {};
    for (const QString& c : candidates(id)) {
        const QString p = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, c + ".desktop");
        if (!p.isEmpty()) return p.toStdString();
    }
    return {};
}

ImagePtr ApplicationsDesktop::icon(const std::string& appID) {
    const std::string file = desktopFile(appID);
    if (file.empty()) return nullptr;
    const QString name = iconName(QString::fromStdString(file));
    if (name.isEmpty()) return nullptr;
    // The Icon key holds either an absolute path or a name to look up in the icon theme.
    QIcon ic = name.startsWith('/') ? QIcon(name) : QIcon::fromTheme(name);
    if (ic.isNull()) return nullptr;
    QImage img = ic.pixmap(64, 64).toImage();
    if (img.isNull()) return nullptr;
    return std::make_shared<QtImage>(std::move(img));
}

bool ApplicationsDesktop::open(const std::string& appID) {
    const std::string file = desktopFile(appID);
    if (file.empty()) return false;
    return ProcessPosix().spawn("gio", {"launch", file});
}

} // namespace vanto
