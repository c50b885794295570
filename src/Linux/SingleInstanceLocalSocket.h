#pragma once

#include <QByteArray>
#include <QObject>
#include <deque>
#include <memory>
#include <string>

#include "Ports/SingleInstance.h"

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace vanto {

// One copy per user: the copy holding a lock file in a private runtime folder is the running one
// and listens on a local socket beside it. Later copies connect there, make sure the listener runs
// as the same user, and send length-prefixed messages; the running copy accepts only peers of its
// own user. The lock, not a connection attempt, decides, so two copies started together cannot both
// run or both quit.
class SingleInstanceLocalSocket final : public SingleInstance {
public:
    // folder: where the lock and the socket live; empty chooses $XDG_RUNTIME_DIR/vanto, or
    // vanto-<uid> in the temporary folder when there is no runtime folder.
    explicit SingleInstanceLocalSocket(std::string name = "vanto", std::string folder = {});
    ~SingleInstanceLocalSocket() override;

    bool available() const override;
    Role claim() override;
    bool forward(const std::vector<std::string>& messages) override;

    static std::string defaultFolder();
    std::string socketPath() const;

    // Longest message taken; longer ones are refused and the connection dropped.
    static constexpr int kMaxMessage = 64 * 1024;

private:
    bool prepareFolder();
    void accept();
    void readFrom(QLocalSocket& socket, QByteArray& buffer);
    void deliver();

    std::string m_name;
    std::string m_folder;
    bool m_folderOk = false;
    bool m_claimed = false;
    Role m_role = Role::unavailable;
    std::unique_ptr<QLockFile> m_lock;
    QObject m_context;
    QLocalServer* m_server = nullptr;
    std::deque<std::string> m_pending;
    bool m_delivering = false;
};

// True when the process at the other end of the connected local socket runs as this user.
bool peerIsSameUser(int socketDescriptor);

} // namespace vanto
