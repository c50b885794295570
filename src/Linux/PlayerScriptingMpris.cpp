/*
 * Answers script-like requests about one player by passing them to MprisReader, and fetches
 * artwork from a local file or over HTTPS. Any player ID other than the Spotify one is turned away
 * before the bus is used. Change signals carry no details to observers, who have to call query()
 * for the new state. Queries, commands and downloads block the calling thread until they finish or
 * time out.
 */
#include "Linux/PlayerScriptingMpris.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <curl/curl.h>

#include "Linux/MprisReader.h"

namespace vanto {

namespace {
const QString kSpotifyService = QStringLiteral("org.mpris.MediaPlayer2.spotify");

// Returning fewer bytes than were offered makes curl stop with a write error, which download()
// turns into no result. The check comes before the append, so the body never exceeds the limit.
size_t collect(char* data, size_t size, size_t n, void* user) {
    auto* out = static_cast<std::string*>(user);
    const size_t bytes = size * n;
    if (out->size() + bytes > size_t(PlayerScriptingMpris::kMaxArtworkBytes)) return 0; // too large: abort
    out->append(data, bytes);
    return bytes;
}
} // namespace

PlayerScriptingMpris::PlayerScriptingMpris() {
    // The slot takes no arguments although the signal has several; Qt allows that and drops them.
    // The subscription is by service name, so it does not need the player to be running yet.
    QDBusConnection::sessionBus().connect(kSpotifyService, QString::fromLatin1(MprisReader::kPath),
                                          "org.freedesktop.DBus.Properties", "PropertiesChanged", this,
                                          SLOT(spotifyChanged()));
}

bool PlayerScriptingMpris::isRunning(const std::string& playerID) {
    if (playerID != "com.spotify.client") return false;
    auto* bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(kSpotifyService).value();
}

std::optional<PlayerScripting::Reading> PlayerScriptingMpris::query(const std::string& playerID) {
    if (playerID != "com.spotify.client") return std::nullopt;
    const auto s = MprisReader::read(kSpotifyService);
    if (!s) return std::nullopt;
    Reading r;
    r.items = 7;
    // MPRIS spells the status with a capital, so Playing is passed on as playing.
    r.state = s->status.toLower().toStdString();
    r.title = s->title.toStdString();
    r.artist = s->artist.toStdString();
    r.album = s->album.toStdString();
    r.position = s->positionSeconds;
    r.duration = s->lengthSeconds;
    if (!s->artUrl.isEmpty()) r.artworkURL = s->artUrl.toStdString();
    return r;
}

void PlayerScriptingMpris::command(const std::string& playerID, const std::string& command) {
    if (playerID != "com.spotify.client") return;
    if (command == "playpause")
        MprisReader::call(kSpotifyService, "PlayPause");
    else if (command == "next track")
        MprisReader::call(kSpotifyService, "Next");
    else if (command == "previous track")
        MprisReader::call(kSpotifyService, "Previous");
    else if (command.rfind("set player position to ", 0) == 0) {
        bool ok = false;
        // 23 is the length of the prefix tested above. Only whole seconds parse: 42 is sent as
        // 42000000 microseconds, a negative number becomes 0, and 42.5 fails the conversion, so
        // nothing is sent.
        const qlonglong secs = QByteArray::fromStdString(command.substr(23)).toLongLong(&ok);
        // SetPosition must name the track it is meant for, and a player ignores it if that track
        // is no longer current. Hence the fresh read just before the call, and no call without a
        // track ID.
        const auto s = MprisReader::read(kSpotifyService);
        if (ok && s && !s->trackId.isEmpty())
            MprisReader::call(kSpotifyService, "SetPosition",
                              {QVariant::fromValue(QDBusObjectPath(s->trackId)),
                               qlonglong(std::max(0LL, secs) * 1000000LL)});
    }
}

Subscription PlayerScriptingMpris::observe(const std::string& playerID, std::function<void()> fn) {
    if (playerID != "com.spotify.client") return {};
    return m_spotifyObservers.add(std::move(fn));
}

void PlayerScriptingMpris::spotifyChanged() {
    m_spotifyObservers.notify();
}

std::optional<std::string> PlayerScriptingMpris::download(const std::string& url) {
    if (url.rfind("file://", 0) == 0) {
        auto bytes = MprisReader::readLocalArt(QString::fromStdString(url), kMaxArtworkBytes);
        return bytes ? std::optional<std::string>(bytes->toStdString()) : std::nullopt;
    }
    // Only https: artwork addresses come from another program.
    if (url.rfind("https://", 0) != 0) return std::nullopt;
    CURL* c = curl_easy_init();
    if (!c) return std::nullopt;
    std::string body;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    // With redirects off, a 301 or 302 comes back as the final status and is refused by the check
    // for 200 below.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 20L);
    // Keeps curl from using signals for its timeouts, which matters in a program with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // This stops a transfer early when the server announces its size; collect() enforces the same
    // limit when it does not.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE, kMaxArtworkBytes);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    const CURLcode rc = curl_easy_perform(c);
    long code = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
    curl_easy_cleanup(c);
    if (rc != CURLE_OK || code != 200) return std::nullopt;
    return body;
}

} // namespace vanto
