// The now-playing adapter: reports the session's MPRIS players as JSON lines and carries out
// transport commands. Verbs: test | stream [--debounce=MS] | send ID | seek MICROSECONDS.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <sys/prctl.h>
#include <unistd.h>

#include "Linux/MprisReader.h"

using namespace vanto;

namespace {

constexpr qint64 kMaxArtBytes = 10 * 1024 * 1024;

// Players often name their artwork by a web address. It is fetched once per address, over https
// only, without following redirects, at most kMaxArtBytes, and given up after 20 s.
class ArtFetcher : public QObject {
public:
    explicit ArtFetcher(std::function<void()> onFetched) : m_onFetched(std::move(onFetched)) {}

    // The bytes for an address fetched before; starts fetching a new https address.
    std::optional<QByteArray> bytesFor(const QString& address) {
        // The address is remembered whatever became of its fetch. While loading, or after a
        // failure, this returns nothing and starts no second request; a failed address is tried
        // again only after another one has taken its place.
        if (address == m_address) return m_bytes;
        const QUrl url(address);
        if (url.scheme() != QLatin1String("https") || !url.isValid()) return std::nullopt;
        // The new address is stored before the old reply is aborted, because abort() emits
        // finished at once. The old handler then sees that its address is no longer current and
        // leaves the new state alone.
        m_address = address;
        m_bytes.reset();
        if (m_reply) m_reply->abort();
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setTransferTimeout(20000);
        QNetworkReply* reply = m_network.get(request);
        m_reply = reply;
        connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
            // Stops an oversized download while it runs instead of after all of it has arrived.
            if (received > kMaxArtBytes) reply->abort();
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply, address] {
            reply->deleteLater();
            // Only the current reply clears the pointer; a late one must not wipe out its
            // successor.
            if (m_reply == reply) m_reply = nullptr;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // Redirects are not followed, so a 302 can finish without a network error; the status
            // check keeps its body from being taken for artwork.
            if (address != m_address || reply->error() != QNetworkReply::NoError || status != 200) return;
            QByteArray body = reply->readAll();
            if (body.size() > kMaxArtBytes) return;
            // The bytes are stored before the callback, which leads to a new line whose payload
            // asks bytesFor() for them.
            m_bytes = std::move(body);
            m_onFetched();
        });
        return std::nullopt;
    }

private:
    QNetworkAccessManager m_network;
    QString m_address;
    std::optional<QByteArray> m_bytes;
    QNetworkReply* m_reply = nullptr;
    std::function<void()> m_onFetched;
};

// Builds the payload for one player. Artwork is looked for locally first, then through the
// fetcher; an address still loading simply leaves artworkData out, and a later line carries it.
QJsonObject payload(const MprisReader::PlayerState& s, ArtFetcher* art) {
    QJsonObject p;
    if (!s.title.isEmpty()) p["title"] = s.title;
    QString id = s.desktopEntry;
    // A player without a desktop entry is identified by its bus name with kPrefix cut off.
    if (id.isEmpty()) id = s.service.mid(int(std::strlen(MprisReader::kPrefix)));
    p["bundleIdentifier"] = id;
    p["artist"] = s.artist;
    p["album"] = s.album;
    p["duration"] = s.lengthSeconds;
    const bool playing = s.status == QLatin1String("Playing");
    p["playing"] = playing;
    // A paused player may still report rate 1. Zero keeps a reader that advances elapsedTime from
    // timestamp by this rate from running on.
    p["playbackRate"] = playing ? s.rate : 0.0;
    p["elapsedTime"] = s.positionSeconds;
    p["timestamp"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    QJsonArray cmds;
    auto add = [&](int cmd, bool enabled) { cmds.append(QJsonObject{{"id", cmd}, {"enabled", enabled}}); };
    // Ids 2, 4 and 5 are the ones send() accepts. Id 2 is sent as PlayPause, so being able to do
    // either is enough. Seeking has its own verb, so 24 is only reported here.
    add(2, s.canPlay || s.canPause);
    add(4, s.canGoNext);
    add(5, s.canGoPrevious);
    add(24, s.canSeek);
    p["supportedCommands"] = cmds;
    std::optional<QByteArray> bytes = MprisReader::readLocalArt(s.artUrl, kMaxArtBytes);
    if (!bytes && art && !s.artUrl.isEmpty()) bytes = art->bytesFor(s.artUrl);
    if (bytes) p["artworkData"] = QString::fromLatin1(bytes->toBase64());
    return p;
}

class Streamer : public QObject {
    Q_OBJECT
public:
    explicit Streamer(int debounceMs) {
        m_timer.setSingleShot(true);
        m_timer.setInterval(debounceMs);
        connect(&m_timer, &QTimer::timeout, this, &Streamer::emitState);
        auto bus = QDBusConnection::sessionBus();
        // An empty service name subscribes to the signal from any sender, so players that start
        // later are heard as well. The subscriptions come before the first emitState(), so a
        // change during that first read still leads to another line.
        bus.connect(QString(), QString::fromLatin1(MprisReader::kPath), "org.freedesktop.DBus.Properties",
                    "PropertiesChanged", this, SLOT(changed()));
        bus.connect(QString(), QString::fromLatin1(MprisReader::kPath),
                    QString::fromLatin1(MprisReader::kPlayer), "Seeked", this, SLOT(changed()));
        bus.connect("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                    "NameOwnerChanged", this, SLOT(nameChanged(QString, QString, QString)));
        emitState();
    }

public Q_SLOTS:
    // Each signal restarts the single-shot timer, so a burst gives one line. With 80 ms, signals
    // at 0, 50 and 100 ms produce a line at about 180 ms.
    void changed() { m_timer.start(); }
    void nameChanged(const QString& name, const QString&, const QString&) {
        // This signal comes for every name on the bus. Both the arrival and the departure of a
        // player pass the test.
        if (name.startsWith(QLatin1String(MprisReader::kPrefix))) m_timer.start();
    }

private:
    void emitState() {
        const auto s = MprisReader::pick();
        // With no player the payload is an empty object, which tells the reader to clear what it
        // had. Each line holds the full state, hence diff is false.
        const QJsonObject line{{"payload", s ? payload(*s, &m_art) : QJsonObject()}, {"diff", false}};
        const QByteArray out = QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
        if (std::fwrite(out.constData(), 1, size_t(out.size()), stdout) != size_t(out.size()) ||
            std::fflush(stdout) != 0)
            QCoreApplication::exit(1); // the reader is gone
    }
    QTimer m_timer;
    // Declared after m_timer, so it is destroyed first and its callback never meets a destroyed
    // timer.
    ArtFetcher m_art{[this] { m_timer.start(); }};
};

// Returns the process's exit code: 0 when the call succeeded, 1 without a player or when the call
// failed, 2 for an unknown id.
int send(int id) {
    const auto s = MprisReader::pick();
    if (!s) return 1;
    switch (id) {
    case 2:
        return MprisReader::call(s->service, "PlayPause") ? 0 : 1;
    case 4:
        return MprisReader::call(s->service, "Next") ? 0 : 1;
    case 5:
        return MprisReader::call(s->service, "Previous") ? 0 : 1;
    default:
        return 2;
    }
}

int seek(qlonglong micro) {
    const auto s = MprisReader::pick();
    if (!s || s->trackId.isEmpty()) return 1;
    // SetPosition names the track as well as the position, so a player that has meanwhile moved on
    // can ignore the request. Without a track id there is nothing to name, hence the check above.
    return MprisReader::call(s->service, "SetPosition",
                             {QVariant::fromValue(QDBusObjectPath(s->trackId)), micro})
               ? 0
               : 1;
}

// The whole text has to be a number: "80" passes, "80ms" and an empty text fail.
bool parseNumber(const char* text, qlonglong& out) {
    bool ok = false;
    out = QByteArray(text).toLongLong(&ok);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    // With SIGPIPE ignored, writing to a closed pipe returns an error that emitState() can act on,
    // instead of killing the process.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s test | stream [--debounce=MS] | send ID | seek MICROSECONDS\n",
                     argv[0]);
        return 2;
    }
    const QByteArray verb = argv[1];
    if (verb == "test") return QDBusConnection::sessionBus().isConnected() ? 0 : 1;
    if (!QDBusConnection::sessionBus().isConnected()) return 1;
    if (verb == "send" && argc == 3) {
        qlonglong id;
        return parseNumber(argv[2], id) ? send(int(id)) : 2;
    }
    if (verb == "seek" && argc == 3) {
        qlonglong micro;
        return parseNumber(argv[2], micro) && micro >= 0 ? seek(micro) : 2;
    }
    if (verb == "stream") {
        // The stream lives for its reader: when the application goes, so does the stream, even if
        // no player changes anything that would make a write fail.
        const pid_t parent = ::getppid();
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The death signal covers only a parent that exits after prctl(). If it went between the
        // two calls, the parent id has changed and no signal would come.
        if (::getppid() != parent) return 0;
        int debounce = 80;
        for (int i = 2; i < argc; ++i) {
            qlonglong v;
            // The 11 is the length of "--debounce=". A value that is malformed or out of range
            // leaves the earlier one in force: with 60000 alone it stays at 80.
            if (std::strncmp(argv[i], "--debounce=", 11) == 0 && parseNumber(argv[i] + 11, v) && v >= 0 &&
                v < 60000)
                debounce = int(v);
        }
        Streamer streamer(debounce);
        return app.exec();
    }
    return 2;
}

#include "main.moc"
