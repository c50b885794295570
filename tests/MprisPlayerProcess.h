#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>

namespace vanto::test {

// Runs the event loop until the condition holds or the time is up; answers the condition.
inline bool waitFor(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The small MPRIS player of tests/MprisTestPlayer.cpp on the session bus, driven line by line.
class MprisPlayerProcess {
public:
    MprisPlayerProcess() {
        proc.setProgram(QStringLiteral(VANTO_BINARY_DIR "/tests/MprisTestPlayer"));
        proc.start();
        EXPECT_TRUE(proc.waitForStarted(5000));
        EXPECT_TRUE(waitForOutput("ready"));
    }
    ~MprisPlayerProcess() {
        proc.write("quit\n");
        if (!proc.waitForFinished(2000)) proc.kill();
    }
    MprisPlayerProcess(const MprisPlayerProcess&) = delete;
    MprisPlayerProcess& operator=(const MprisPlayerProcess&) = delete;

    void send(const QByteArray& line) {
        proc.write(line + "\n");
        EXPECT_TRUE(waitForOutput("ok " + line));
    }
    bool waitForOutput(const QByteArray& needle) {
        return waitFor([&] {
            out += proc.readAllStandardOutput();
            return out.contains(needle);
        });
    }
    QProcess proc;
    QByteArray out;
};

} // namespace vanto::test
