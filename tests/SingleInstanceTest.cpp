/*
 * Plays the first copy and the later copies of a program inside one process, each test in a
 * temporary folder of its own. A test claims a role first, then sends requests through forward or
 * a raw QLocalSocket, then turns the Qt event loop until the handler has put what arrived into the
 * local got vector. Nothing arrives without that loop, so pumpUntil stands between sending and
 * checking. Raw sockets serve where the bytes or the moment of hanging up must be chosen by hand.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Core/Log.h"
#include "Linux/SingleInstanceLocalSocket.h"
#include "TestEnv.h"

using namespace vanto;
namespace fs = std::filesystem;
using Role = SingleInstance::Role;

namespace {

// Returns without a word when the time is up, so the caller has to check the outcome itself. The
// condition is tested before each turn: if it already holds, no event is handled.
void pumpUntil(const std::function<bool()>& done, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The sink keeps a pointer to this object, so it must stay in place while it is installed. The
// destructor puts an empty sink in its stead.
struct QuietLog {
    std::vector<std::string> lines;
    QuietLog() {
        Log::setSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~QuietLog() { Log::setSink({}); }
};

} // namespace

TEST(SingleInstance, TheFirstCopyRunsAndLaterCopiesHandItTheirRequests) {
    const std::string dir = test::makeTempDir("single") + "/vanto";
    SingleInstanceLocalSocket first("app", dir);
    std::vector<std::string> got;
    first.onMessage = [&](const std::string& m) { got.push_back(m); };
    ASSERT_TRUE(first.available());
    EXPECT_EQ(first.claim(), Role::primary);
    EXPECT_EQ(first.claim(), Role::primary) << "the first answer holds";
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    // The test never made this folder, so the mode is the one the class gave it. The mask drops
    // the file type bits that stat returns as well.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    SingleInstanceLocalSocket second("app", dir);
    EXPECT_EQ(second.claim(), Role::secondary);
    // Four requests go in and three come out: the 70000-byte one is skipped, yet forward still
    // returns true and "last" still arrives.
    EXPECT_TRUE(second.forward({"reopen", "url vanto://open?tab=home", std::string(70000, 'x'), "last"}));
    pumpUntil([&] { return got.size() >= 3; });
    EXPECT_EQ(got, (std::vector<std::string>{"reopen", "url vanto://open?tab=home", "last"}))
        << "an oversized request is never sent";

    // The folder is shared, so roles have to be kept apart by the name.
    SingleInstanceLocalSocket other("other", dir);
    EXPECT_EQ(other.claim(), Role::primary) << "another name is another application";
}

TEST(SingleInstance, EveryMessageIsHandledWhenAHandlerRunsAnEventLoopOfItsOwn) {
    const std::string dir = test::makeTempDir("nested") + "/vanto";
    SingleInstanceLocalSocket first("app", dir);
    ASSERT_EQ(first.claim(), Role::primary);
    QLocalSocket raw;
    std::vector<std::string> got;
    first.onMessage = [&](const std::string& m) {
        got.push_back(m);
        // Only the first message starts the inner loop; the other two are just recorded, whether
        // they come during it or after it.
        if (got.size() != 1) return;
        // As a modal alert does: a loop of its own, in which the sender hangs up and its socket goes.
        QEventLoop loop;
        QTimer poll;
        // Counted in timer ticks of 1 ms. The loop ends on the 21st tick after the hang-up, which
        // leaves the receiving side several turns to handle the lost connection while this handler
        // is still on the stack.
        int turnsAfterHangUp = 0;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (raw.state() == QLocalSocket::UnconnectedState && ++turnsAfterHangUp > 20) loop.quit();
        });
        poll.start(1);
        raw.disconnectFromServer();
        loop.exec();
    };
    raw.connectToServer(QString::fromStdString(first.socketPath()));
    ASSERT_TRUE(raw.waitForConnected(1000));
    for (std::string m : {"url vanto://awake", "url vanto://open", "url vanto://timer?minutes=5"}) {
        const char header[] = {0, 0, 0, char(m.size())};
        raw.write(header, 4);
        raw.write(m.data(), qint64(m.size()));
    }
    ASSERT_TRUE(raw.waitForBytesWritten(1000));
    pumpUntil([&] { return got.size() >= 3; });
    EXPECT_EQ(got, (std::vector<std::string>{"url vanto://awake", "url vanto://open", "url vanto://timer?minutes=5"}));
}

TEST(SingleInstance, AnOversizedOrUnfinishedMessageIsDropped) {
    const std::string dir = test::makeTempDir("big") + "/vanto";
    SingleInstanceLocalSocket first("app", dir);
    std::vector<std::string> got;
    first.onMessage = [&](const std::string& m) { got.push_back(m); };
    ASSERT_EQ(first.claim(), Role::primary);
    QLocalSocket raw;
    raw.connectToServer(QString::fromStdString(first.socketPath()));
    ASSERT_TRUE(raw.waitForConnected(1000));
    const char header[] = {0x7f, 0, 0, 0}; // announces 2 GB
    raw.write(header, 4);
    raw.write("abc");
    raw.waitForBytesWritten(1000);
    // Only three bytes of the body were sent, so the hang-up has to follow from the announced
    // length and not from reading the message to its end.
    pumpUntil([&] { return raw.state() == QLocalSocket::UnconnectedState; });
    EXPECT_EQ(raw.state(), QLocalSocket::UnconnectedState) << "the running copy hung up";
    EXPECT_TRUE(got.empty());
}

// The planted lock holds a process id, a program name and a host name. The host has to be this
// machine, since QLockFile can only tell whether a process is gone on its own host.
TEST(SingleInstance, ALockLeftByAGoneCopyIsTakenOver) {
    const std::string dir = test::makeTempDir("stale") + "/vanto";
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
    // A lock naming a process that no longer exists, and its socket file.
    test::writeFile(dir + "/app.lock", "999999\nvanto\n" + QSysInfo::machineHostName().toStdString() + "\n");
    // An ordinary file sits where the socket belongs. The later copy can reach the first one only
    // if that file has been replaced by a listening socket.
    test::writeFile(dir + "/app.sock", "");
    SingleInstanceLocalSocket copy("app", dir);
    EXPECT_EQ(copy.claim(), Role::primary);
    SingleInstanceLocalSocket later("app", dir);
    EXPECT_EQ(later.claim(), Role::secondary);
    std::vector<std::string> got;
    copy.onMessage = [&](const std::string& m) { got.push_back(m); };
    EXPECT_TRUE(later.forward({"reopen"}));
    pumpUntil([&] { return !got.empty(); });
    EXPECT_EQ(got, std::vector<std::string>{"reopen"});
}

TEST(SingleInstance, AFolderThatIsNotPrivatelyOursMakesTheCheckUnavailable) {
    const std::string base = test::makeTempDir("unsafe");
    fs::create_directories(base + "/real");
    // The target is a plain folder made by this same user, so it is the link itself that gets
    // refused.
    fs::create_symlink(base + "/real", base + "/link");
    QuietLog log;
    SingleInstanceLocalSocket viaLink("app", base + "/link");
    EXPECT_FALSE(viaLink.available());
    EXPECT_EQ(viaLink.claim(), Role::unavailable);
    // Both available and claim were asked, yet the reason is logged only once.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("Tessaryl: can't keep to a single copy", 0), 0u);

    // Ours but open to others: narrowed to the owner before use.
    fs::create_directories(base + "/open");
    fs::permissions(base + "/open", fs::perms::all, fs::perm_options::replace);
    SingleInstanceLocalSocket open("app", base + "/open");
    EXPECT_TRUE(open.available());
    struct stat st {};
    ::stat((base + "/open").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(SingleInstance, NoRunningCopyToReachIsAFailure) {
    const std::string dir = test::makeTempDir("gone") + "/vanto";
    QLockFile holder(QString::fromStdString(dir + "/app.lock"));
    SingleInstanceLocalSocket copy("app", dir); // makes the folder
    // tryLock has to come after the object above has made the folder, since the lock file is
    // created inside it.
    ASSERT_TRUE(holder.tryLock(0));             // held by this process, but nobody listens
    EXPECT_EQ(copy.claim(), Role::secondary);
    // Installed after claim, so the first captured line comes from forward.
    QuietLog log;
    EXPECT_FALSE(copy.forward({"reopen"}));
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines[0].find("couldn't reach the running copy"), std::string::npos);
}
