// A stand-in for logind's Inhibit and the desktop's org.freedesktop.ScreenSaver on one bus, with a
// control interface for the tests: what is held now, and whether to refuse new requests.
//   FakeInhibitService            (connects to DBUS_SESSION_BUS_ADDRESS)
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QSocketNotifier>
#include <QStringList>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace {

// Two kinds of hold are tracked differently. A login1 lock lives as long as the caller keeps the
// pipe end it was given, and m_locks is keyed by our read end. A ScreenSaver hold lives until
// UnInhibit names its cookie. The Refuse switch turns down new requests but leaves existing holds
// alone.
class FakeInhibit final : public QDBusVirtualObject {
public:
    explicit FakeInhibit(QDBusConnection bus) : m_bus(std::move(bus)) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& m, const QDBusConnection& connection) override {
        // Interface and member are joined with a dot, so interface org.freedesktop.ScreenSaver and
        // member Inhibit match the ScreenSaver branch below. A call sent without an interface
        // matches none of them.
        const QString key = m.interface() + "." + m.member();
        const QList<QVariant> a = m.arguments();
        if (key == "org.freedesktop.login1.Manager.Inhibit" && m.path() == "/org/freedesktop/login1" &&
            a.size() == 4) {
            if (m_refuse) return reply(connection, m.createErrorReply("org.freedesktop.DBus.Error.AccessDenied", "no"));
            int fds[2];
            // O_CLOEXEC keeps both ends out of any program this process might execute; an
            // inherited write end would keep the lock alive after its holder let go.
            if (::pipe2(fds, O_CLOEXEC) != 0) return reply(connection, m.createErrorReply("org.fake.Error", "pipe"));
            QStringList desc;
            for (const auto& v : a) desc << v.toString();
            // The four arguments are kept as one line, so a, b, c and d are reported as "a|b|c|d".
            m_locks[fds[0]] = desc.join('|');
            auto* n = new QSocketNotifier(fds[0], QSocketNotifier::Read, this);
            const int readEnd = fds[0];
            // The read end becomes readable at end of file, once every copy of the write end is
            // closed, and read then returns 0. Bytes written by the holder are read and ignored.
            QObject::connect(n, &QSocketNotifier::activated, n, [this, n, readEnd] {
                char buf[16];
                if (::read(readEnd, buf, sizeof buf) > 0) return;
                // The holder closed its end: the lock is over.
                m_locks.erase(readEnd);
                // The notifier is switched off before its descriptor is closed, as the number may
                // be reused by the next pipe. It is deleted later because its own signal is still
                // being handled here.
                n->setEnabled(false);
                n->deleteLater();
                ::close(readEnd);
            });
            // Our own write end has to be closed after the copy is made. If it stayed open, the
            // read end would never reach end of file and the lock would never be dropped.
            QDBusUnixFileDescriptor fd(fds[1]); // takes a copy
            ::close(fds[1]);
            return reply(connection, m.createReply(QVariant::fromValue(fd)));
        }
        if (key == "org.freedesktop.ScreenSaver.Inhibit" && m.path() == "/org/freedesktop/ScreenSaver" &&
            a.size() == 2) {
            if (m_refuse) return reply(connection, m.createErrorReply("org.freedesktop.DBus.Error.AccessDenied", "no"));
            // Cookies count up from 41, so the second hold gets 42, and releasing one does not
            // free its number for the next.
            const quint32 cookie = m_nextCookie++;
            m_cookies[cookie] = a[0].toString() + "|" + a[1].toString();
            return reply(connection, m.createReply(QVariant::fromValue(cookie)));
        }
        // An unknown cookie erases nothing and still gets a normal reply.
        if (key == "org.freedesktop.ScreenSaver.UnInhibit" && a.size() == 1) {
            m_cookies.erase(a[0].toUInt());
            return reply(connection, m.createReply());
        }
        if (key == "org.vanto.FakeInhibit.Locks") {
            // Listed by descriptor number, which need not be the order of the requests, since
            // closed numbers are reused.
            QStringList out;
            for (auto& [fd, d] : m_locks) out << d;
            return reply(connection, m.createReply(out));
        }
        if (key == "org.vanto.FakeInhibit.Cookies") {
            QStringList out;
            for (auto& [c, d] : m_cookies) out << d;
            return reply(connection, m.createReply(out));
        }
        if (key == "org.vanto.FakeInhibit.Refuse" && a.size() == 1) {
            m_refuse = a[0].toBool();
            return reply(connection, m.createReply());
        }
        // Tells Qt that the message was not handled, so that the caller gets an error reply.
        return false;
    }

private:
    static bool reply(const QDBusConnection& c, const QDBusMessage& r) {
        // send is not const, so it is called on a copy, which refers to the same connection. The
        // result is true for error replies too, because the message has been handled.
        QDBusConnection(c).send(r);
        return true;
    }
    QDBusConnection m_bus;
    std::map<int, QString> m_locks;
    std::map<quint32, QString> m_cookies;
    quint32 m_nextCookie = 41;
    bool m_refuse = false;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "FakeInhibitService: no bus\n");
        return 1;
    }
    QObject owner;
    auto* obj = new FakeInhibit(bus);
    obj->setParent(&owner);
    // SubPath makes this one object answer for every path below /org, which covers both service
    // paths checked in handleMessage. It is registered before the names, so a client that sees a
    // name appear finds the object in place.
    if (!bus.registerVirtualObject("/org", obj, QDBusConnection::SubPath)) return 1;
    // A name that is already owned on this bus cannot be taken, and the program then ends with
    // status 1.
    for (const char* name : {"org.vanto.FakeInhibit", "org.freedesktop.ScreenSaver", "org.freedesktop.login1"})
        if (!bus.registerService(name)) return 1;
    return app.exec();
}
