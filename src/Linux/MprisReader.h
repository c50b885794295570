#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace vanto {

// Reads MPRIS players on the session bus (blocking calls, used by the adapter and the direct
// Spotify source).
class MprisReader {
public:
    static constexpr const char* kPrefix = "org.mpris.MediaPlayer2.";
    static constexpr const char* kPath = "/org/mpris/MediaPlayer2";
    static constexpr const char* kRoot = "org.mpris.MediaPlayer2";
    static constexpr const char* kPlayer = "org.mpris.MediaPlayer2.Player";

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

    static QStringList players();
    static std::optional<PlayerState> read(const QString& service);
    // The player the user most likely means: one that plays, else one that is paused, else the first.
    static std::optional<PlayerState> pick();
    static bool call(const QString& service, const char* method, const QVariantList& args = {});
    // Local artwork files only, at most `maxBytes`.
    static std::optional<QByteArray> readLocalArt(const QString& url, qint64 maxBytes);
};

} // namespace vanto
