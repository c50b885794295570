#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>

#include "Linux/SystemSoundPaplay.h"

using namespace vanto;

// The private desktop's PulseAudio sees a new stream when the finishing sound plays.
TEST(SystemSoundDesktop, TheFinishingSoundPlaysOnTheSoundServer) {
    QProcess events;
    events.start("pactl", {"subscribe"});
    ASSERT_TRUE(events.waitForStarted(5000));
    // pactl prints nothing once it listens: a client of our own coming and going shows that it does,
    // so the sound's stream cannot appear before it listens.
    QByteArray ready;
    QElapsedTimer w;
    w.start();
    while (!ready.contains("on client") && w.elapsed() < 10000) {
        QProcess info;
        info.start("pactl", {"info"});
        info.waitForFinished(5000);
        events.waitForReadyRead(100);
        ready += events.readAll();
    }
    ASSERT_TRUE(ready.contains("on client")) << "pactl subscribe never listened";
    SystemSoundPaplay sound;
    ASSERT_TRUE(sound.canPlay("Glass"));
    sound.play("Glass");
    QByteArray seen;
    QElapsedTimer t;
    t.start();
    while (!seen.contains("'new' on sink-input") && t.elapsed() < 10000) {
        events.waitForReadyRead(100);
        seen += events.readAll();
    }
    events.kill();
    events.waitForFinished(2000);
    EXPECT_TRUE(seen.contains("'new' on sink-input")) << seen.toStdString();
}
