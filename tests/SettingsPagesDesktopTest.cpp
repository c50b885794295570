#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

#include "DesktopNotch.h"
#include "Linux/AudioPulse.h"
#include "Linux/KeyTapXcb.h"
#include "Linux/QtMainQueue.h"
#include "Model/Services/MediaKeyTap.h"
#include "Model/Services/VolumeMonitor.h"
#include "Model/Shell/AppModelPorts.h"
#include "Model/Shell/Prefs.h"
#include "OtherXClient.h"
#include "Ports/Unavailable/FeedbackSoundUnavailable.h"
#include "PulseTestSupport.h"
#include "RenderTools.h"
#include "SettingsTestEnv.h"
#include "UI/Settings/SettingsPageViews.h"

// The Live Activities page on the private desktop, on the real sound server, key grab and notch
// panel: the level display's choice takes the volume keys or gives them back, and the samples show
// in the notch.
using namespace vanto;
using namespace vanto::test;

namespace {

void pressRaiseVolume() {
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {"key", "XF86AudioRaiseVolume"}), 0);
}

// A hub on the real sound server and key grab, the media-key tap tied to it as the application ties
// it, and the Live Activities page in a window of the desktop.
struct LevelsRig {
    QtMainQueue queue;
    AudioPulse audio{queue};
    KeyTapXcb keys;
    FeedbackSoundUnavailable sound;
    FakeDefaultsStore store;
    Prefs prefs{store, [] { return Prefs::ToolsOnMachine{}; }};
    FakeHubPorts fakes;
    std::unique_ptr<AppModel> app;
    std::unique_ptr<MediaKeyTap> tap;
    AppUpdater updater;
    FakeLoginItem login;
    std::unique_ptr<SettingsEnvironment> env;
    std::unique_ptr<QWidget> page;

    LevelsRig() {
        Fonts::install();
        AppModel::Ports ports = fakes.ports();
        ports.audio = &audio;
        ports.keys = &keys;
        app = std::make_unique<AppModel>(queue, prefs, ports);
        tap = std::make_unique<MediaKeyTap>(keys, *app->volume, *app->brightness, sound);
        AppModel* hub = app.get();
        MediaKeyTap* t = tap.get();
        tap->show = [hub](const Moment& m) { hub->show(m); };
        app->keyTap.isActive = [t] { return t->active(); };
        app->keyTap.isTrusted = [this] { return keys.available(); };
        app->keyTap.enable = [t] { t->enable(); };
        app->keyTap.disable = [t] { t->disable(); };
        app->start();
        env.reset(new SettingsEnvironment{prefs, *app, updater, &login});
        page.reset(SettingsPageViews::make(SettingsPage::alerts, *env));
        page->resize(529, 700);
        page->show();
    }
    ~LevelsRig() {
        page.reset();
        tap->disable();
    }
};

} // namespace

TEST(LiveActivitiesDesktop, ReplacingTakesTheVolumeKeysAndTheSystemsPopUpGivesThemBack) {
    KeysLock keysLock;
    PulseLock pulseLock;
    NullSink sink("vanto_t_pages", "device.description=PagesSink");
    ASSERT_TRUE(sink.loaded());
    sink.makeDefaultAt(50);
    LevelsRig rig;
    ASSERT_TRUE(spinUntil([&] { return rig.app->volume->ready(); }, 5000)); // the quiet start
    ASSERT_TRUE(rig.keys.available());
    auto* mode = control<QComboBox>(*rig.page, "hudMode");
    ASSERT_NE(mode, nullptr);
    EXPECT_FALSE(rig.tap->active());

    // "Instead of the system's pop-up": the keys are ours, and a press steps the sink by a sixteenth.
    // A copy of the program an earlier test ended keeps its grabs until the X server has handled its
    // disconnection, so the choice is made until the grab holds.
    ASSERT_TRUE(spinUntil(
        [&] {
            choose(*mode, 0);
            choose(*mode, 2);
            return spinUntil([&] { return rig.tap->active(); }, 300);
        },
        8000));
    EXPECT_EQ(rig.prefs.hudMode(), HUDMode::replace);
    EXPECT_FALSE(OtherXClient().free(OtherXClient::kRaiseVolume, 0)) << "the key is taken";
    const long before = sink.rawVolume();
    pressRaiseVolume();
    ASSERT_TRUE(spinUntil([&] { return sink.rawVolume() != before; }, 5000));
    EXPECT_EQ(sink.rawVolume() - before, 65536 / 16);

    // "Alongside the system's pop-up": the keys go back. Another program can take the key again and
    // the press reaches it, not us: the sink stays where it was.
    choose(*mode, 1);
    EXPECT_EQ(rig.prefs.hudMode(), HUDMode::alongside);
    ASSERT_TRUE(spinUntil([&] { return !rig.tap->active(); }));
    OtherXClient other;
    ASSERT_TRUE(other.grab(OtherXClient::kRaiseVolume, 0)) << "the key is the system's again";
    const long level = sink.rawVolume();
    pressRaiseVolume();
    EXPECT_TRUE(other.pressArrives());
    QCoreApplication::processEvents();
    EXPECT_EQ(sink.rawVolume(), level);
    other.ungrab();
}

TEST(LiveActivitiesDesktop, TheSamplesShowInTheNotch) {
    Fonts::install();
    QtMainQueue queue;
    FakeDefaultsStore store;
    Prefs prefs(store, [] { return Prefs::ToolsOnMachine{}; });
    FakeHubPorts fakes;
    fakes.audio.add(1, {.name = "Speakers", .volume = 0.25f, .mute = true});
    fakes.audio.defaultId = 1;
    AppModel app(queue, prefs, fakes.ports());
    DesktopNotch notch(queue, prefs, app);
    app.start();
    NotchWindowController* controller = notch.start(app);
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(spinUntil([&] { return app.volume->ready(); }, 5000));
    NotchWindowController& c = *controller;
    NotchPanel& panel = DesktopNotch::panelOf(c);
    const double closedWidth = c.model().geometry().notch.width;

    AppUpdater updater;
    FakeLoginItem login;
    SettingsEnvironment env{prefs, app, updater, &login};
    std::unique_ptr<QWidget> page(SettingsPageViews::make(SettingsPage::alerts, env));
    page->resize(529, 700);
    page->move(200, 300);
    page->show();

    struct Sample {
        const char* button;
        Moment moment;
    } samples[] = {
        {"sampleVolume", Moment(Moment::Volume{0.25, true})}, // the real level, muted
        {"sampleAirPods",
         Moment(Moment::Output{OutputDevice{0, "AirPods Pro", OutputDevice::Kind::airpodsPro}})},
        {"sampleTimer", Moment(Moment::TimerDone{})},
    };
    for (const Sample& s : samples) {
        control<QPushButton>(*page, s.button)->click();
        ASSERT_TRUE(spinUntil([&] { return c.model().mode().moment == s.moment; })) << s.button;
        // The panel grows to the moment's shape, which is wider than the bare notch, and draws it.
        ASSERT_TRUE(spinUntil([&] {
            return c.model().shapeSize().width > closedWidth &&
                   panel.frame().width == c.model().shapeSize().width + 80;
        })) << s.button;
        saveRender(drawnScreenTop(), std::string("desktop-") + s.button);
    }
    // Charging on a computer without a battery still shows, with a battery on mains.
    control<QPushButton>(*page, "sampleCharging")->click();
    ASSERT_TRUE(spinUntil([&] {
        const auto& m = c.model().mode().moment;
        const auto* power = m ? std::get_if<Moment::Power>(&m->payload) : nullptr;
        return power && power->battery.hasBattery && power->battery.pluggedIn;
    }));
    ASSERT_TRUE(spinUntil([&] { return panel.frame().width == c.model().shapeSize().width + 80; }));
    saveRender(drawnScreenTop(), "desktop-sampleCharging");
}
