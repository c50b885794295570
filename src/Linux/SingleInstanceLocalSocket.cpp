#include "Linux/SingleInstanceLocalSocket.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "Core/Log.h"

namespace vanto {

namespace {

constexpr int kReadTimeoutMs = 2000;
constexpr int kConnectPatienceMs = 2000;

QByteArray frame(const std::string& message) {
    const auto n = static_cast<quint32>(message.size());
    QByteArray out;
    out.append(char((n >> 24) & 0xff))
        .append(char((n >> 16) & 0xff))
        .append(char((n >> 8) & 0xff))
        .append(char(n & 0xff));
    out.append(message.data(), static_cast<qsizetype>(message.size()));
    return out;
}

} // namespace

bool peerIsSameUser(int fd) {
    if (fd < 0) return false;
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
    return cred.uid == ::getuid();
}

SingleInstanceLocalSocket::SingleInstanceLocalSocket(std::string name, std::string folder)
    : m_name(std::move(name)), m_folder(folder.empty() ? defaultFolder() : std::move(folder)) {
    m_folderOk = prepareFolder();
}

SingleInstanceLocalSocket::~SingleInstanceLocalSocket() {
    if (!m_server) return;
    // A socket that goes now reports its end; nothing here may listen to it any more.
    for (QLocalSocket* socket : m_server->findChildren<QLocalSocket*>()) socket->disconnect();
    m_server->close();
}

std::string SingleInstanceLocalSocket::defaultFolder() {
    const char* run = std::getenv("XDG_RUNTIME_DIR");
    if (run && run[0] == '/') return std::string(run) + "/vanto";
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp && tmp[0] == '/' ? tmp : "/tmp";
    return base + "/vanto-" + std::to_string(::getuid());
}

std::string SingleInstanceLocalSocket::socketPath() const {
    return m_folder + "/" + m_name + ".sock";
}

bool SingleInstanceLocalSocket::available() const {
    return m_folderOk;
}

// The folder must be ours alone: anyone who could create the socket in it could receive our
// requests, and anyone who could open it could send them.
bool SingleInstanceLocalSocket::prepareFolder() {
    if (::mkdir(m_folder.c_str(), 0700) != 0 && errno != EEXIST) {
        Log::error("can't keep to a single copy: couldn't create " + m_folder + ": " +
                   std::generic_category().message(errno));
        return false;
    }
    struct stat st {};
    if (::lstat(m_folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
        Log::error("can't keep to a single copy: " + m_folder + " is not a folder of this user");
        return false;
    }
    if ((st.st_mode & 077) != 0 && ::chmod(m_folder.c_str(), 0700) != 0) {
        Log::error("can't keep to a single copy: " + m_folder + " is open to other users");
        return false;
    }
    return true;
}

SingleInstance::Role SingleInstanceLocalSocket::claim() {
    if (m_claimed) return m_role;
    m_claimed = true;
    if (!m_folderOk) return m_role = Role::unavailable;

    m_lock = std::make_unique<QLockFile>(QString::fromStdString(m_folder + "/" + m_name + ".lock"));
    m_lock->setStaleLockTime(0); // a lock is stale only when its process is gone
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() == QLockFile::LockFailedError) return m_role = Role::secondary;
        Log::error("can't keep to a single copy: couldn't create the lock in " + m_folder);
        return m_role = Role::unavailable;
    }

    const QString path = QString::fromStdString(socketPath());
    QLocalServer::removeServer(path); // left by a copy that ended without cleaning up
    m_server = new QLocalServer(&m_context);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(m_server, &QLocalServer::newConnection, &m_context, [this] { accept(); });
    if (!m_server->listen(path))
        Log::error("couldn't listen for later copies: " + m_server->errorString().toStdString());
    return m_role = Role::primary;
}

void SingleInstanceLocalSocket::accept() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!peerIsSameUser(static_cast<int>(socket->socketDescriptor()))) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, buffer] { readFrom(*socket, *buffer); });
        // What a peer sent before it hung up is still read; only then does the socket go.
        QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, socket, buffer] {
            readFrom(*socket, *buffer);
            socket->deleteLater();
        });
        // A peer that stops halfway is dropped rather than held open.
        QTimer::singleShot(kReadTimeoutMs, socket, [socket] { socket->abort(); });
        readFrom(*socket, *buffer);
    }
}

void SingleInstanceLocalSocket::readFrom(QLocalSocket& socket, QByteArray& buffer) {
    buffer.append(socket.readAll());
    bool got = false;
    while (buffer.size() >= 4) {
        const auto* b = reinterpret_cast<const unsigned char*>(buffer.constData());
        const quint32 n =
            (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
        if (n > quint32(kMaxMessage)) {
            buffer.clear();
            socket.abort();
            break;
        }
        if (buffer.size() < qsizetype(4 + n)) break;
        m_pending.emplace_back(buffer.constData() + 4, n);
        buffer.remove(0, qsizetype(4 + n));
        got = true;
    }
    // Handled on a later turn, away from the socket: a handler may run a nested event loop (a
    // modal alert), inside which the socket and its buffer can go.
    if (got) QMetaObject::invokeMethod(&m_context, [this] { deliver(); }, Qt::QueuedConnection);
}

void SingleInstanceLocalSocket::deliver() {
    // A delivery that a handler's nested event loop starts leaves the rest to the one under way,
    // so the messages keep their order.
    if (m_delivering) return;
    m_delivering = true;
    while (!m_pending.empty()) {
        const std::string message = std::move(m_pending.front());
        m_pending.pop_front();
        if (onMessage) onMessage(message);
    }
    m_delivering = false;
}

bool SingleInstanceLocalSocket::forward(const std::vector<std::string>& messages) {
    QLocalSocket socket;
    QElapsedTimer waited;
    waited.start();
    // The running copy may hold the lock and not listen yet.
    for (;;) {
        socket.connectToServer(QString::fromStdString(socketPath()));
        if (socket.waitForConnected(200)) break;
        if (waited.elapsed() >= kConnectPatienceMs) {
            Log::error("couldn't reach the running copy: " + socket.errorString().toStdString());
            return false;
        }
        QThread::msleep(50);
    }
    if (!peerIsSameUser(static_cast<int>(socket.socketDescriptor()))) {
        Log::error("the running copy's socket belongs to another user; nothing sent");
        return false;
    }
    for (const auto& m : messages) {
        if (m.size() > std::size_t(kMaxMessage)) continue;
        socket.write(frame(m));
    }
    const bool sent = socket.bytesToWrite() == 0 || socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(500);
    if (!sent) Log::error("couldn't hand the request to the running copy");
    return sent;
}

} // namespace vanto
