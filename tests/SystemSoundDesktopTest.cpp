#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>

#include "Platform/Linux/SystemSoundPaplay.h"

using namespace vanto;

// The private desktop's PulseAudio sees a new stream when the finishing sound plays.
TEST(SystemSoundDesktop, TheFinishingSoundPlaysOnTheSoundServer) {
    QProcess events;
    events.start("pactl", {"subscribe"});
    ASSERT_TRUE(events.waitForStarted(5000));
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
