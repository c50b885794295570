#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QSlider>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "CardRig.h"
#include "Linux/ApplicationsDesktop.h"
#include "Linux/AudioPulse.h"
#include "Linux/CredentialFile.h"
#include "Linux/DesktopUrlOpener.h"
#include "Linux/HttpCurl.h"
#include "Linux/ImageCodecQt.h"
#include "Linux/PlayerScriptingMpris.h"
#include "Linux/ProcessPosix.h"
#include "Linux/QtMainQueue.h"
#include "Linux/VdirEventStore.h"
#include "LoopbackHttpServer.h"
#include "Model/Services/AIUsageService.h"
#include "Model/Services/CalendarService.h"
#include "Model/Services/MediaController.h"
#include "Model/Services/VolumeMonitor.h"
#include "Model/Shell/AppModelPorts.h"
#include "Model/Shell/Prefs.h"
#include "MprisPlayerProcess.h"
#include "PulseTestSupport.h"
#include "UI/Cards/AIWidget.h"
#include "UI/Cards/BatteryWidget.h"
#include "UI/Cards/CalendarWidget.h"
#include "UI/Cards/EventRow.h"
#include "UI/Cards/LimitRow.h"
#include "UI/Cards/MediaWidget.h"
#include "UI/Cards/Scrubber.h"
#include "UI/Controls/IconButton.h"
#include "UI/Controls/LineText.h"
#include "UI/Controls/OutputButton.h"
#include "UI/Controls/PillButton.h"
#include "VdirFixture.h"
#include "fakes/FakeHubPorts.h"

// The cards against the real services on the private desktop: the MPRIS test player through the
// now-playing adapter, PulseAudio's null sinks, a vdir calendar opened through the desktop's link
// handler, and the AI limits from a sessions folder and a loopback limits server.

using namespace vanto;
using namespace vanto::test;
namespace fs = std::filesystem;

namespace {

std::string defaultSink() {
    return pactl("get-default-sink");
}

int sinkPercent(const std::string& sink) {
    const std::string out = pactl("get-sink-volume " + sink);
    const auto slash = out.find('/');
    if (slash == std::string::npos) return -1;
    return std::atoi(out.c_str() + out.find_first_not_of(' ', slash + 1));
}

QImage imageOf(const ImagePtr& p) {
    const QImage* q = QtImage::of(p);
    return q ? *q : QImage();
}

// A card shown in a real window of the private desktop.
struct Window {
    QWidget top;
    explicit Window(QWidget* card, int width) {
        QPalette pal = top.palette();
        pal.setColor(QPalette::Window, Qt::black);
        pal.setColor(QPalette::WindowText, Qt::white);
        top.setPalette(pal);
        top.setAutoFillBackground(true);
        top.resize(width + 20, 170);
        card->setParent(&top);
        card->setGeometry(10, 10, width, 150);
        top.show();
        waitFor([&] { return top.isVisible(); });
    }
};

} // namespace

TEST(CardsDesktop, NowPlayingFollowsAndDrivesTheRealPlayerAndOutputs) {
    PulseLock lock;
    MprisPlayerProcess player;
    QtMainQueue queue;
    ProcessPosix processes;
    ApplicationsDesktop apps;
    ImageCodecQt images;
    PlayerScriptingMpris players;
    MediaController media({queue, processes, apps, images, players, nullptr,
                           MediaController::AdapterPaths{VANTO_BINARY_DIR "/src/vanto-media-adapter"}});
    AudioPulse audio(queue);
    VolumeMonitor volume(audio, queue);
    volume.start();
    NotchContext ctx;
    auto* card = new MediaWidget(media, volume, imageOf, &ctx);
    Window window(card, 290);
    media.start();
    ASSERT_TRUE(waitFor([&] { return media.streaming(); }));
    player.send("play");
    player.send("track First <b>Song</b>|Band|LP|90000000|");
    ASSERT_TRUE(waitFor([&] { return card->showsTrack() && card->title()->text() == "First <b>Song</b>"; }));
    EXPECT_EQ(card->subtitle()->text(), "Band");
    EXPECT_EQ(card->playButton()->symbol(), "pause.fill");

    player.out.clear();
    card->playButton()->click();
    EXPECT_TRUE(player.waitForOutput("called PlayPause"));
    EXPECT_TRUE(waitFor([&] { return card->playButton()->symbol() == "play.fill"; }));
    card->nextButton()->click();
    EXPECT_TRUE(player.waitForOutput("called Next"));
    card->previousButton()->click();
    EXPECT_TRUE(player.waitForOutput("called Previous"));

    // A drag to the middle of the bar seeks the player there (45 s of 90).
    Scrubber* bar = card->scrubber();
    for (auto [type, x] : {std::pair{QEvent::MouseButtonPress, 0.2},
                           {QEvent::MouseMove, 0.5},
                           {QEvent::MouseButtonRelease, 0.5}}) {
        const QPointF at(bar->width() * x, 5);
        QMouseEvent e(type, at, bar->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &e);
    }
    EXPECT_TRUE(player.waitForOutput("called SetPosition /vanto/track/1 45000000"));

    // The output button lists the server's sinks and switches the default.
    ASSERT_TRUE(waitFor([&] { return volume.outputs().size() >= 2; }));
    card->outputButton()->click();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    QAction* second = nullptr;
    QStringList names;
    for (auto* a : menu->actions()) {
        names << a->text();
        if (a->text() == "Second") second = a;
    }
    EXPECT_TRUE(names.contains("Speakers")) << names.join(", ").toStdString();
    ASSERT_TRUE(second);
    second->trigger();
    menu->close();
    EXPECT_TRUE(waitFor([] { return defaultSink() == "vanto_second"; }));
    pactl("set-default-sink vanto_speakers");
    media.stop();
}

TEST(CardsDesktop, TheVolumeSliderAndTheSinkFollowEachOtherWithoutFighting) {
    PulseLock lock;
    pactl("set-default-sink vanto_speakers");
    pactl("set-sink-volume vanto_speakers 30%");
    QtMainQueue queue;
    AudioPulse audio(queue);
    FakePowerSources power;
    FakeDefaultsStore store;
    Prefs prefs(store, [] { return Prefs::ToolsOnMachine{}; });
    prefs.hudMode = HUDMode::alongside; // volume changes raise the volume moment
    FakeHubPorts fakes;
    AppModel::Ports ports = fakes.ports();
    ports.audio = &audio;
    ports.power = &power;
    AppModel app(queue, prefs, ports);
    app.hasAnyNotchVisible = true;
    app.start();
    ASSERT_TRUE(waitFor([&] { return app.volume->ready(); }));
    auto* card = new BatteryWidget(*app.battery, *app.volume, app.moment);
    Window window(card, 160);
    QSlider* slider = card->slider();
    EXPECT_NEAR(slider->value(), 300, 10);

    // Changes made with pactl reach the slider through the volume moment, once the monitor's
    // quiet start is over.
    int percent = 40;
    ASSERT_TRUE(waitFor(
        [&] {
            if (slider->value() == percent * 10) return true;
            pactl("set-sink-volume vanto_speakers " + std::to_string(++percent) + "%");
            return false;
        },
        10000));
    // The echo of that change must not be written back: the sink keeps what pactl set.
    waitFor([] { return false; }, 300);
    EXPECT_EQ(sinkPercent("vanto_speakers"), percent);

    // The user's move sets the sink.
    slider->setValue(650);
    EXPECT_TRUE(waitFor([] { return sinkPercent("vanto_speakers") == 65; }));
    // While the user holds the slider, a change from elsewhere does not pull it away.
    slider->setSliderDown(true);
    pactl("set-sink-volume vanto_speakers 20%");
    EXPECT_TRUE(waitFor([&] { return app.volume->volume < 0.25; }));
    EXPECT_EQ(slider->value(), 650);
    slider->setSliderDown(false);
    pactl("set-sink-volume vanto_speakers 50%");
}

TEST(CardsDesktop, TheCalendarReadsTheStoreAndJoinsThroughTheDesktop) {
    LocalTimeZone zone("Europe/Berlin");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A link handler of the desktop's own, as a browser registers itself: it writes down its link.
    const std::string dir = makeTempDir("browser");
    const std::string opened = dir + "/opened";
    writeFile(dir + "/record", "#!/bin/sh\nprintf '%s' \"$1\" > '" + opened + "'\n");
    ::chmod((dir + "/record").c_str(), 0755);
    const std::string data = std::getenv("XDG_DATA_HOME"), config = std::getenv("XDG_CONFIG_HOME");
    fs::create_directories(data + "/applications");
    writeFile(data + "/applications/vanto-test-browser.desktop",
              "[Desktop Entry]\nType=Application\nName=Test Browser\nExec=" + dir +
                  "/record %u\nMimeType=x-scheme-handler/https;\n");
    fs::create_directories(config);
    writeFile(config + "/mimeapps.list",
              "[Default Applications]\nx-scheme-handler/https=vanto-test-browser.desktop\n");

    FakeMainQueue queue(local(2026, 3, 2, 9, 20)); // a Monday, before the daily standup
    VdirEventStore store(queue, copyVdirFixture());
    FakeDefaultsStore defaults;
    Prefs prefs(defaults, [] { return Prefs::ToolsOnMachine{}; });
    CalendarService calendar(queue, store,
                             {[] { return true; }, [] { return std::set<std::string>{}; }, [] { return 7; },
                              [] { return false; }});
    calendar.start();
    queue.runUntilIdle();
    DesktopUrlOpener links;
    NotchContext ctx;
    ctx.clock = [&] { return queue.now(); };
    ctx.actions.join = [&](const CalendarEvent& e) { e.join(links); };
    auto* card = new CalendarWidget(calendar, prefs, &ctx, {});
    Window window(card, 236);
    ASSERT_EQ(card->body(), CalendarWidget::Body::agenda);
    QStringList texts;
    for (auto* t : card->agenda()->findChildren<LineText*>())
        texts << t->text();
    // Today's standup (an occurrence of the repeating one) and tomorrow's moved occurrence.
    const auto at = texts.indexOf("Standup");
    ASSERT_GE(at, 0) << texts.join(" | ").toStdString();
    EXPECT_EQ(texts.value(at + 1), "In 10 min");
    EXPECT_TRUE(texts.contains("TOMORROW"));
    EXPECT_TRUE(texts.contains("Standup (moved)"));

    EventRow* standup = nullptr;
    for (auto* row : card->agenda()->findChildren<EventRow*>())
        if (row->event().title == "Standup") standup = row;
    ASSERT_TRUE(standup && standup->joinButton());
    standup->joinButton()->click();
    // The handler makes the file before it writes the link.
    ASSERT_TRUE(waitFor([&] { return QFileInfo(QString::fromStdString(opened)).size() > 0; }, 10000));
    QFile f(QString::fromStdString(opened));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), "https://us02web.zoom.us/j/123456?pwd=secret");
    QLocale::setDefault(QLocale::c());
}

TEST(CardsDesktop, TheAICardReadsTheSessionsAndTheLimitsServer) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::string home = std::getenv("HOME");
    // Codex: one session log with its limits.
    const std::string codex = makeTempDir("codex");
    fs::create_directories(codex + "/sessions/2026/03/02");
    const auto now = std::chrono::system_clock::now();
    const std::string stamp = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
    writeFile(
        codex + "/sessions/2026/03/02/rollout-1.jsonl",
        R"({"timestamp":")" + stamp +
            R"(","type":"event_msg","payload":{"type":"token_count","info":{"last_token_usage":{"input_tokens":1}},)"
            R"("rate_limits":{"plan_type":"plus","primary":{"used_percent":71.5,"window_minutes":300},)"
            R"("secondary":{"used_percent":12,"window_minutes":10080}}}})"
            "\n");
    ::setenv("CODEX_HOME", codex.c_str(), 1);
    // Claude: a signed-in configuration folder and the limits server it asks.
    fs::create_directories(home + "/.claude/projects");
    writeFile(home + "/.claude.json", R"({"oauthAccount":{"emailAddress":"dev@example.com"}})");
    const double expires =
        std::chrono::duration<double, std::milli>((now + std::chrono::hours(5)).time_since_epoch()).count();
    writeFile(CredentialFile::fileIn(home + "/.claude"),
              nlohmann::json{{"claudeAiOauth",
                              {{"accessToken", "tok"}, {"expiresAt", expires}, {"subscriptionType", "max"}}}}
                  .dump());
    ::chmod(CredentialFile::fileIn(home + "/.claude").c_str(), 0600);
    LoopbackHttpServer server([](const LoopbackHttpServer::Request& r) {
        if (r.path == "/api/oauth/usage")
            return LoopbackHttpServer::Reply{
                200, R"({"five_hour":{"utilization":42},"seven_day":{"utilization":93}})", {}, 0};
        return LoopbackHttpServer::Reply{404, "", {}, 0};
    });

    QtMainQueue queue;
    FakeDefaultsStore defaults;
    Prefs prefs(defaults, [] { return Prefs::ToolsOnMachine{}; });
    prefs.aiTools = std::vector<AITool>{AITool::claude, AITool::codex};
    prefs.claudeUsageURL = server.url("/api/oauth/usage");
    prefs.claudeTokenURL = server.url("/v1/oauth/token");
    CredentialFile credentials;
    HttpCurl http(HttpCurl::Options{.allowLoopbackHttp = true});
    AIUsageService ai(queue, prefs, credentials, http);
    NotchContext ctx;
    auto* card = new AIWidget(ai, prefs, &ctx);
    Window window(card, 330);
    ASSERT_TRUE(waitFor([&] { return ai.checkedClaude() && ai.codex() && card->columnCount() == 2; }, 10000));
    ASSERT_TRUE(waitFor([&] { return card->findChildren<LimitRow*>().size() == 4; }));
    QStringList shown;
    for (auto* row : card->findChildren<LimitRow*>())
        shown << row->toolTip();
    EXPECT_EQ(shown, (QStringList{"5-hour limit: 42% used, 58% left", "Weekly limit: 93% used, 7% left",
                                  "5-hour limit: 72% used, 28% left", "Weekly limit: 12% used, 88% left"}));
    EXPECT_FALSE(server.requests().empty());
    ::unsetenv("CODEX_HOME");
    QLocale::setDefault(QLocale::c());
}
