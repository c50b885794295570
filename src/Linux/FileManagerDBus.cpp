#include "Linux/FileManagerDBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace vanto {

FileManagerDBus::FileManagerDBus(std::function<bool(const QUrl&)> openFolder)
    : m_openFolder(openFolder ? std::move(openFolder)
                              : [](const QUrl& u) { return QDesktopServices::openUrl(u); }) {}

void FileManagerDBus::showItems(const std::vector<std::string>& fileURLs) {
    QStringList uris;
    for (const auto& u : fileURLs) {
        const QUrl url(QString::fromStdString(u), QUrl::StrictMode);
        if (url.isValid() && url.isLocalFile()) uris << QString::fromLatin1(url.toEncoded());
    }
    if (uris.isEmpty()) return;
    const QUrl first(uris.front());
    call("ShowItems", uris, QUrl::fromLocalFile(QFileInfo(first.toLocalFile()).absolutePath()));
}

void FileManagerDBus::openHome() {
    const QUrl home = QUrl::fromLocalFile(QDir::homePath());
    call("ShowFolders", {QString::fromLatin1(home.toEncoded())}, home);
}

void FileManagerDBus::call(const char* method, const QStringList& uris, const QUrl& fallback) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    auto openFolder = m_openFolder;
    if (!bus.isConnected()) {
        openFolder(fallback);
        return;
    }
    QDBusMessage msg = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QString::fromLatin1(method));
    msg << uris << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(msg, timeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                     [openFolder, fallback](QDBusPendingCallWatcher* w) {
                         if (w->isError()) openFolder(fallback);
                         w->deleteLater();
                     });
}

} // namespace vanto
