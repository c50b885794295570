/*
 * Turns the D-Bus properties of media players into plain PlayerState values and sends them
 * commands. Reading goes through getAll, once for the player interface and once for the root
 * interface, and small helpers then unwrap values whose D-Bus type Qt may or may not have decoded
 * already. Nothing is cached, so every call asks the bus again and blocks the calling thread while
 * it waits.
 */
#include "Linux/MprisReader.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace vanto {

namespace {
// Gives an empty map on an error reply, on a timeout after two seconds and on a reply without
// arguments, so callers have a single failure case to test.
QVariantMap getAll(const QString& service, const char* iface) {
    auto msg = QDBusMessage::createMethodCall(service, MprisReader::kPath, "org.freedesktop.DBus.Properties",
                                              "GetAll");
    msg << QString::fromLatin1(iface);
    QDBusMessage reply = QDBusConnection::sessionBus().call(msg, QDBus::Block, 2000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    return qdbus_cast<QVariantMap>(reply.arguments().at(0));
}

// Containers nested in a variant usually arrive as a still undecoded QDBusArgument, for which
// toMap() would give an empty map; a map that is already decoded takes the second way.
QVariantMap asMap(const QVariant& v) {
    if (v.canConvert<QDBusArgument>()) return qdbus_cast<QVariantMap>(v.value<QDBusArgument>());
    return v.toMap();
}

QString joined(const QVariant& v) {
    if (v.canConvert<QDBusArgument>()) return qdbus_cast<QStringList>(v.value<QDBusArgument>()).join(", ");
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(", ");
    return v.toString();
}

// The track ID should be an object path, but a plain string is accepted too, so a player that
// sends the wrong type still yields its text.
QString pathText(const QVariant& v) {
    if (v.canConvert<QDBusObjectPath>()) return v.value<QDBusObjectPath>().path();
    if (v.canConvert<QDBusArgument>()) return qdbus_cast<QDBusObjectPath>(v.value<QDBusArgument>()).path();
    return v.toString();
}
} // namespace

QStringList MprisReader::players() {
    auto* bus = QDBusConnection::sessionBus().interface();
    if (!bus) return {};
    QStringList out;
    const QStringList names = bus->registeredServiceNames();
    for (const QString& n : names)
        if (n.startsWith(QLatin1String(kPrefix))) out << n;
    // The bus promises no order of names; sorting makes the fallback to the first player in pick()
    // come out the same for the same set of players.
    out.sort();
    return out;
}

std::optional<MprisReader::PlayerState> MprisReader::read(const QString& service) {
    const QVariantMap p = getAll(service, kPlayer);
    // No player properties means no player to report. The root interface is treated more loosely:
    // if it fails, only desktopEntry stays empty.
    if (p.isEmpty()) return std::nullopt;
    const QVariantMap root = getAll(service, kRoot);
    PlayerState s;
    s.service = service;
    s.desktopEntry = root.value("DesktopEntry").toString();
    s.status = p.value("PlaybackStatus").toString();
    const QVariantMap meta = asMap(p.value("Metadata"));
    s.title = meta.value("xesam:title").toString();
    s.artist = joined(meta.value("xesam:artist"));
    s.album = meta.value("xesam:album").toString();
    s.trackId = pathText(meta.value("mpris:trackid"));
    s.artUrl = meta.value("mpris:artUrl").toString();
    // MPRIS counts time in microseconds: a length of 215500000 becomes 215.5 seconds. A missing
    // value becomes 0.
    s.lengthSeconds = meta.value("mpris:length").toLongLong() / 1e6;
    s.positionSeconds = p.value("Position").toLongLong() / 1e6;
    s.rate = p.contains("Rate") ? p.value("Rate").toDouble() : 1.0;
    s.canPlay = p.value("CanPlay").toBool();
    s.canPause = p.value("CanPause").toBool();
    s.canGoNext = p.value("CanGoNext").toBool();
    s.canGoPrevious = p.value("CanGoPrevious").toBool();
    s.canSeek = p.value("CanSeek").toBool();
    return s;
}

// A playing player ends the search at once, so later ones are not asked. With A stopped, B paused
// and C playing the answer is C; without C it is B, and with A alone it is A. Players that do not
// answer are skipped.
std::optional<MprisReader::PlayerState> MprisReader::pick() {
    std::optional<PlayerState> paused, first;
    for (const QString& name : players()) {
        auto s = read(name);
        if (!s) continue;
        if (s->status == QLatin1String("Playing")) return s;
        if (!paused && s->status == QLatin1String("Paused")) paused = s;
        if (!first) first = s;
    }
    return paused ? paused : first;
}

bool MprisReader::call(const QString& service, const char* method, const QVariantList& args) {
    auto msg = QDBusMessage::createMethodCall(service, kPath, kPlayer, method);
    msg.setArguments(args);
    QDBusMessage reply = QDBusConnection::sessionBus().call(msg, QDBus::Block, 2000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

std::optional<QByteArray> MprisReader::readLocalArt(const QString& url, qint64 maxBytes) {
    const QUrl u(url);
    if (!u.isLocalFile()) return std::nullopt;
    QFile f(u.toLocalFile());
    // isFile() turns away folders and devices before anything is opened. The size is checked up
    // front, and the bounded read keeps the limit even if the file grows in between.
    if (!QFileInfo(f).isFile() || f.size() > maxBytes || !f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.read(maxBytes);
}

} // namespace vanto
