#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <optional>

// Reads MPRIS players on the session bus (blocking calls, used by the adapter and the direct
// Spotify source).
namespace vanto::mpris {

inline constexpr const char* kPrefix = "org.mpris.MediaPlayer2.";
inline constexpr const char* kPath = "/org/mpris/MediaPlayer2";
inline constexpr const char* kRoot = "org.mpris.MediaPlayer2";
inline constexpr const char* kPlayer = "org.mpris.MediaPlayer2.Player";

struct PlayerState {
    QString service;
    QString desktopEntry;
    QString status; // "Playing", "Paused", "Stopped"
    QString title, artist, album, trackId, artUrl;
    double lengthSeconds = 0;
    double positionSeconds = 0;
    double rate = 1;
    bool canPlay = false, canPause = false, canGoNext = false, canGoPrevious = false, canSeek = false;
};

QStringList players();
std::optional<PlayerState> read(const QString& service);
// The player the user most likely means: one that plays, else one that is paused, else the first.
std::optional<PlayerState> pick();
bool call(const QString& service, const char* method, const QVariantList& args = {});
// Local artwork files only, at most `maxBytes`.
std::optional<QByteArray> readLocalArt(const QString& url, qint64 maxBytes);

} // namespace vanto::mpris
