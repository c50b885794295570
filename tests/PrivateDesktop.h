#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>

// For tests of the real program in a private desktop of their own: the outer test runs this same
// test binary again inside scripts/with-desktop, and the inner tests, which know themselves by an
// environment variable, do the work. The program's panels, key grabs and tray item then disturb
// no other test of the shared desktop, nor theirs this one.
namespace vanto::test {

inline const QString kProgram = QStringLiteral(VANTO_BINARY_DIR "/src/vanto");

// Runs a program to its end (at most 10 s) and gives its standard output; `status`, when asked for,
// is its exit status, -1 when it crashed or did not end.
inline QString runProgram(const QString& program, const QStringList& args, int* status = nullptr) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(10000);
    if (status) *status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// Polls until the condition holds, letting this process's own events run meanwhile.
template <class Pred> bool waitUntil(Pred pred, int timeoutMs = 8000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        QCoreApplication::processEvents();
        if (pred()) return true;
        QThread::msleep(25);
    }
    return pred();
}

// Starts the program, its output going to the test's, and waits until it listens for later copies.
inline bool startProgram(QProcess& app, const QStringList& args = {}) {
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(kProgram, args);
    if (!app.waitForStarted(5000)) return false;
    const QString socket = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/vanto/vanto.sock");
    return waitUntil([&] { return QFileInfo::exists(socket); }, 10000);
}

inline bool isInnerRun(const char* innerVariable) {
    return qEnvironmentVariableIsSet(innerVariable);
}

// Runs the tests of this binary that match the filter in a fresh private desktop, started with the
// options of scripts/with-desktop (--wm, --tray ...); gives their exit status, -1 when they crashed or
// did not end in time.
inline int runInDesktopOfItsOwn(const char* innerVariable, const QString& filter,
                                const QStringList& options = {}, int timeoutMs = 100000) {
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(innerVariable), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral(VANTO_TEST_DATA "/../../scripts/with-desktop"),
            QStringList(options) << QStringLiteral("--")
                                 << QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()
                                 << QStringLiteral("--gtest_filter=") + filter);
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit) return -1;
    return p.exitCode();
}

} // namespace vanto::test
