#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

#include "Linux/AudioPulse.h"
#include "Linux/BacklightSysfs.h"
#include "Linux/KeyTapXcb.h"
#include "Linux/QtMainQueue.h"
#include "Model/Services/MediaKeyTap.h"
#include "Model/Shell/Moment.h"
#include "Ports/Unavailable/FeedbackSoundUnavailable.h"
#include "PulseTestSupport.h"
#include "QtSpin.h"

using namespace vanto;
using namespace vanto::test;
using Clock = std::chrono::steady_clock;

// The volume keys from the X server to the real PulseAudio sink and back into a level moment.
namespace {

void key(const char* name) {
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {"key", name}), 0);
}

struct Shown {
    Moment moment;
    Clock::time_point at;
};

} // namespace

TEST(MediaKeyEndToEnd, VolumeKeysStepTheSinkAndRaiseTheLevelMoment) {
    KeysLock keysLock;
    PulseLock pulseLock;
    NullSink sink("vanto_t_keys", "device.description=Keys");
    ASSERT_TRUE(sink.loaded());
    sink.makeDefaultAt(50);

    QtMainQueue queue;
    AudioPulse audio(queue);
    KeyTapXcb keys;
    BacklightSysfs backlight("/nonexistent/backlight");
    FeedbackSoundUnavailable sound;
    VolumeMonitor volume(audio, queue);
    BrightnessMonitor brightness(backlight, keys, queue);
    MediaKeyTap tap(keys, volume, brightness, sound);

    // What the hub does with these: a level moment for each change the monitor reports, and the
    // tap's own at the ends of the range.
    std::vector<Shown> shown;
    auto show = [&](const Moment& m) { shown.push_back({m, Clock::now()}); };
    tap.show = show;
    volume.onChange = [&](double level, bool muted) { show(Moment(Moment::Volume{level, muted})); };

    volume.start();
    brightness.start();
    ASSERT_TRUE(spin([&] { return volume.ready(); }, 3000)); // the quiet start, 1.5 s
    ASSERT_EQ(volume.output->name, "Keys");
    tap.enable();
    ASSERT_TRUE(tap.active());

    std::vector<double> latencies;
    auto pressAndWait = [&](const char* name) {
        const std::size_t before = shown.size();
        key(name);
        ASSERT_TRUE(spin([&] { return shown.size() > before; })) << name;
        latencies.push_back(
            std::chrono::duration<double, std::milli>(shown.back().at - keys.lastKeyAt()).count());
    };

    pressAndWait("XF86AudioRaiseVolume");
    EXPECT_EQ(shown.back().moment, Moment(Moment::Volume{0.5625, false}));
    EXPECT_NE(pactl("get-sink-volume vanto_t_keys").find("56%"), std::string::npos);

    for (int i = 0; i < 7; ++i)
        pressAndWait("XF86AudioRaiseVolume");
    EXPECT_EQ(volume.volume, 1.0);
    // At full the level does not move, and the tap raises the moment itself.
    pressAndWait("XF86AudioRaiseVolume");
    EXPECT_EQ(shown.back().moment, Moment(Moment::Volume{1.0, false}));
    EXPECT_NE(pactl("get-sink-volume vanto_t_keys").find("100%"), std::string::npos);

    // Alt with the key is left to the system: the next moment is the lowering after it.
    const std::size_t before = shown.size();
    key("alt+XF86AudioRaiseVolume");
    pressAndWait("XF86AudioLowerVolume");
    ASSERT_EQ(shown.size(), before + 1);
    EXPECT_EQ(shown.back().moment, Moment(Moment::Volume{0.9375, false}));

    // Mute and unmute through the key.
    pressAndWait("XF86AudioMute");
    EXPECT_EQ(shown.back().moment, Moment(Moment::Volume{0.9375, true}));
    EXPECT_EQ(pactl("get-sink-mute vanto_t_keys"), "Mute: yes");
    pressAndWait("XF86AudioMute");

    std::sort(latencies.begin(), latencies.end());
    const double median = latencies[latencies.size() / 2], worst = latencies.back();
    std::printf("key event to level moment: median %.2f ms, worst %.2f ms over %zu presses\n", median, worst,
                latencies.size());
    RecordProperty("latency_median_ms", std::to_string(median));
    RecordProperty("latency_worst_ms", std::to_string(worst));
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // The budget holds for the real build; a sanitizer build is several times slower by design.
    EXPECT_LT(median, 5.0);
#endif
    tap.disable();
}
