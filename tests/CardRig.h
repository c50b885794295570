#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QWidget>
#include <memory>
#include <string>

#include "LocalTimeZone.h"
#include "Model/Services/MediaController.h"
#include "Model/Services/VolumeMonitor.h"
#include "Model/Shell/AppModel.h"
#include "Model/Shell/AppModelPorts.h"
#include "NotchTestEnv.h"
#include "RenderTools.h"
#include "UI/Cards/CardFactory.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Snapshot.h"
#include "UI/Notch/NotchContext.h"
#include "fakes/FakeAudioDevices.h"
#include "fakes/FakeCredentialStore.h"
#include "fakes/FakeEventStore.h"
#include "fakes/FakeHttp.h"
#include "fakes/FakeHubPorts.h"
#include "fakes/FakeMedia.h"
#include "fakes/FakePowerSources.h"
#include "fakes/FakeProcessLauncher.h"

namespace vanto::test {

// A hub on fakes with the services the home cards show, none of them started: tests write the
// services' published state as the snapshot renderer does. Time is the virtual clock's; the locale
// is US English and the zone Berlin, so date texts repeat.
struct CardRig {
    LocalTimeZone zone{"Europe/Berlin"};
    NotchTestEnv env;
    FakeProcessLauncher processes;
    FakeApplications applications;
    FakeImageCodec images;
    FakePlayerScripting players;
    FakePowerSources power;
    FakeAudioDevices audio;
    FakeEventStore calendarStore;
    FakeEventStore remindersStore;
    FakeCredentialStore credentials;
    FakeHttp http;
    FakeHubPorts fakes;
    std::unique_ptr<AppModel> app;
    std::unique_ptr<NotchModel> notch;
    NotchContext ctx;
    std::unique_ptr<CardServices> services;
    std::vector<std::string> settingsShown;
    int calendarOpens = 0;

    CardRig() {
        Fonts::install();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        audio.add(1, {.name = "Speakers", .transport = AudioDevices::Transport::builtIn, .volume = 0.5f});
        audio.defaultId = 1;
        AppModel::Ports p = fakes.ports();
        p.processes = &processes;
        p.applications = &applications;
        p.images = &images;
        p.players = &players;
        p.adapter = MediaController::AdapterPaths{"vanto-media-adapter"};
        p.power = &power;
        p.audio = &audio;
        p.calendarStore = &calendarStore;
        p.remindersStore = &remindersStore;
        p.credentials = &credentials;
        p.http = &http;
        app = std::make_unique<AppModel>(env.queue, *env.prefs, p);
        app->volume->start();
        notch = std::make_unique<NotchModel>(1, laptopGeometry(), *env.env);
        ctx.clock = [this] { return env.queue.now(); };
        ctx.actions.showSettings = [this](std::optional<std::string> page) {
            settingsShown.push_back(page.value_or(""));
        };
        services = std::make_unique<CardServices>(CardServices{*app, *env.prefs});
        services->image = [](const ImagePtr& p) { return imageOf(p); };
        services->openCalendar = [this] {
            ++calendarOpens;
            return true;
        };
        env.queue.runUntilIdle();
    }
    ~CardRig() { QLocale::setDefault(QLocale::c()); }

    QWidget* card(HomeWidget w) { return CardFactory(*services).make(w, &ctx, *notch); }

    // The fake decoder's images as the views draw them: a flat square of the image's colour.
    static QImage imageOf(const ImagePtr& p) {
        auto* f = dynamic_cast<const FakeImage*>(p.get());
        if (!f) return {};
        QImage img(f->w, f->h, QImage::Format_ARGB32_Premultiplied);
        img.fill(QColor::fromRgbF(float(f->avg.red), float(f->avg.green), float(f->avg.blue)));
        QPainter paint(&img);
        paint.fillRect(QRect(0, f->h / 2, f->w, f->h / 2), QColor(255, 255, 255, 60));
        return img;
    }
};

// A card in its home-row frame (width by 150) on the panel's black, shown offscreen.
struct CardStage {
    QWidget stage;
    QWidget* card;
    CardStage(QWidget* c, int width, bool still = true) : card(c) {
        stage.setAttribute(Qt::WA_DontShowOnScreen);
        stage.setAutoFillBackground(true);
        QPalette pal = stage.palette();
        pal.setColor(QPalette::Window, Qt::black);
        pal.setColor(QPalette::WindowText, Qt::white);
        stage.setPalette(pal);
        stage.resize(width + 20, 170);
        Snapshot::set(&stage, still);
        card->setParent(&stage);
        card->setGeometry(10, 10, width, 150);
        stage.show();
        settle();
    }
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    QImage render() {
        settle();
        QImage img(stage.size() * 2, QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(2);
        img.fill(Qt::black);
        QPainter p(&img);
        stage.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
        return img;
    }
    // Renders and writes <build>/renders/cards/<name>.png.
    QImage save(const std::string& name) {
        QImage img = render();
        saveRender(img, "cards-" + name);
        return img;
    }
};

} // namespace vanto::test
