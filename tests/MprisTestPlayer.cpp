// A small MPRIS player for tests. Commands on standard input, one a line:
//   track TITLE|ARTIST|ALBUM|LENGTH_US|ART_URL     play     pause     stop     quit
// Calls it receives are printed as "called METHOD ARGS" on standard output; "ready" once it owns
// its bus name.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QSocketNotifier>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {
const char* kPath = "/org/mpris/MediaPlayer2";
const char* kRootIface = "org.mpris.MediaPlayer2";
const char* kPlayerIface = "org.mpris.MediaPlayer2.Player";

// Flushes after the line because standard output is normally a pipe here and stdio would hold
// lines back until its buffer fills. A driver waiting for "ready" or "ok" would then run into its
// timeout.
void say(const QString& s) {
    std::printf("%s\n", s.toUtf8().constData());
    std::fflush(stdout);
}

// Has no Qt properties or slots: calls on the registered path come in through handleMessage, which
// answers from the plain fields. The command handler in main writes the same fields on the same
// thread, so they need no lock.
class Player : public QDBusVirtualObject {
public:
    QString status = "Stopped";
    QString title, artist, album, artUrl;
    // Length and position are in microseconds; a track of 90000000 lasts 90 seconds.
    qlonglong length = 0;
    qlonglong position = 0;

    // An empty title or art URL leaves its key out, so a client sees it as missing. Artist, album
    // and length are there even before the first track, when the artist is a list holding one
    // empty string. The track id is the same for all tracks, so a client cannot tell a new track
    // by it.
    QVariantMap metadata() const {
        QVariantMap m;
        m["mpris:trackid"] = QVariant::fromValue(QDBusObjectPath("/vanto/track/1"));
        if (!title.isEmpty()) m["xesam:title"] = title;
        m["xesam:artist"] = QStringList{artist};
        m["xesam:album"] = album;
        m["mpris:length"] = length;
        if (!artUrl.isEmpty()) m["mpris:artUrl"] = artUrl;
        return m;
    }
    QVariantMap playerProps() const {
        return {{"PlaybackStatus", status}, {"Metadata", metadata()}, {"Position", position}, {"Rate", 1.0},
                {"CanPlay", true},         {"CanPause", true},        {"CanGoNext", true},   {"CanGoPrevious", true},
                {"CanSeek", true},         {"CanControl", true}};
    }
    QVariantMap rootProps() const { return {{"Identity", "Vanto Test Player"}, {"DesktopEntry", "vanto-test-player"}}; }

    // Sends the whole property map whatever changed, with an empty list of invalidated names, so a
    // client gets the new values without calling back.
    void announce() {
        auto sig = QDBusMessage::createSignal(kPath, "org.freedesktop.DBus.Properties", "PropertiesChanged");
        sig << QString(kPlayerIface) << playerProps() << QStringList();
        QDBusConnection::sessionBus().send(sig);
    }

    QString introspect(const QString&) const override {
        return "<interface name=\"org.mpris.MediaPlayer2\"/><interface name=\"org.mpris.MediaPlayer2.Player\"/>";
    }

    // Returning true tells Qt the call was answered here; false leaves it unhandled.
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override {
        const QString iface = m.interface(), member = m.member();
        if (iface == "org.freedesktop.DBus.Properties") {
            const QString which = m.arguments().value(0).toString();
            // A name other than the root interface, even an empty one, gets the player's
            // properties.
            const QVariantMap props = which == kRootIface ? rootProps() : playerProps();
            if (member == "GetAll") {
                c.send(m.createReply(QVariant::fromValue(props)));
                return true;
            }
            if (member == "Get") {
                // The reply to Get has the D-Bus type variant, so the value is wrapped in
                // QDBusVariant; unwrapped it would go out as a bare string, map or number.
                c.send(m.createReply(QVariant::fromValue(QDBusVariant(props.value(m.arguments().value(1).toString())))));
                return true;
            }
            return false;
        }
        if (iface == kPlayerIface) {
            QStringList args;
            for (const QVariant& a : m.arguments())
                args << (a.canConvert<QDBusObjectPath>() ? a.value<QDBusObjectPath>().path() : a.toString());
            // An object path has to be read through path() to become text. SetPosition with
            // /vanto/track/1 and 5000000 prints "called SetPosition /vanto/track/1 5000000".
            say("called " + member + (args.isEmpty() ? QString() : " " + args.join(' ')));
            // PlayPause on a stopped player starts it. Apart from this and SetPosition, calls such
            // as Next are printed, answered and announced but change no state.
            if (member == "PlayPause") status = status == "Playing" ? "Paused" : "Playing";
            if (member == "SetPosition") position = m.arguments().value(1).toLongLong();
            // The reply goes out before the signal, so a caller gets its answer ahead of the
            // change it caused.
            c.send(m.createReply());
            announce();
            return true;
        }
        return false;
    }
};
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString name = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("org.mpris.MediaPlayer2.vantotest");
    Player player;
    auto bus = QDBusConnection::sessionBus();
    // The object is registered before the name: a client that sees the name appear can call the
    // player at once.
    if (!bus.registerVirtualObject(kPath, &player) || !bus.registerService(name)) {
        say("failed to register");
        return 1;
    }
    // Watching standard input from the event loop lets commands and D-Bus calls take turns on one
    // thread; a blocking read would stall the calls.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    // Several commands can arrive in one read: take every complete line each time.
    std::string pending;
    // Fields missing at the end read as empty: "track Song|Band" gives an empty album and art URL
    // and a length of 0. An unknown line changes nothing but is still announced and acknowledged.
    auto handle = [&](const QString& l) {
        if (l.startsWith("track ")) {
            const QStringList f = l.mid(6).split('|');
            player.title = f.value(0);
            player.artist = f.value(1);
            player.album = f.value(2);
            player.length = f.value(3).toLongLong();
            player.artUrl = f.value(4);
            player.position = 0;
        } else if (l == "play") {
            player.status = "Playing";
        } else if (l == "pause") {
            player.status = "Paused";
        } else if (l == "stop") {
            player.status = "Stopped";
        } else if (l == "quit") {
            // Returns before the acknowledgement, so whoever sends "quit" must wait for the
            // process to end, not for an "ok".
            app.quit();
            return;
        }
        player.announce();
        say("ok " + l);
    };
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buf[4096];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        // Zero means the other end closed the pipe, so the player ends with its driver. A
        // descriptor at end of file stays readable, so the notifier is switched off to keep it
        // from firing again.
        if (n <= 0) {
            input.setEnabled(false);
            app.quit();
            return;
        }
        // Bytes after the last newline wait for the next read: "play\npau" runs "play" and keeps
        // "pau".
        pending.append(buf, std::size_t(n));
        std::size_t nl;
        while ((nl = pending.find('\n')) != std::string::npos) {
            const QString line = QString::fromStdString(pending.substr(0, nl));
            pending.erase(0, nl + 1);
            handle(line);
        }
    });
    say("ready");
    return app.exec();
}
