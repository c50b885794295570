#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

// Runs the real program on the private desktop.
namespace {
const QString kProgram = QStringLiteral(VANTO_BINARY_DIR "/src/vanto");

// The program handles a signal once /proc shows it caught; before that the default action would
// kill it, which is not what these tests are about.
bool waitUntilCatching(qint64 pid, int sig, int timeoutMs = 5000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        QFile f(QStringLiteral("/proc/%1/status").arg(pid));
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : f.readAll().split('\n')) {
                if (!line.startsWith("SigCgt:")) continue;
                bool ok = false;
                quint64 mask = line.mid(7).trimmed().toULongLong(&ok, 16);
                if (ok && (mask & (1ull << (sig - 1)))) return true;
            }
        }
        QThread::msleep(5);
    }
    return false;
}
} // namespace

TEST(AppProcess, VersionPrintsAndExits) {
    QProcess p;
    p.start(kProgram, {QStringLiteral("--version")});
    ASSERT_TRUE(p.waitForFinished(5000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardOutput().startsWith("Tessaryl "));
}

TEST(AppProcess, EachTerminationSignalEndsItWithStatusZero) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(kProgram, {});
        ASSERT_TRUE(p.waitForStarted(5000));
        ASSERT_TRUE(waitUntilCatching(p.processId(), sig)) << sig;
        ::kill(static_cast<pid_t>(p.processId()), sig);
        ASSERT_TRUE(p.waitForFinished(5000)) << sig;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << sig;
        EXPECT_EQ(p.exitCode(), 0) << sig;
    }
}
