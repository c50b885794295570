// The home cards in the open panel at scale 2: the cost of repainting the whole panel with all eight
// cards, and what a playing track costs while the panel stays open (the process's CPU time and which
// views repaint, counted by class).
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>
#include <map>

#include "CardRig.h"
#include "Model/Services/AIUsageService.h"
#include "Model/Services/BatteryMonitor.h"
#include "Model/Services/CalendarService.h"
#include "NotchRender.h"
#include "UI/Controls/Palette.h"

using namespace vanto;

namespace {
const std::vector<HomeWidget> kAllCards{HomeWidget::media, HomeWidget::calendar, HomeWidget::tasks,
                                        HomeWidget::ai,    HomeWidget::battery,  HomeWidget::timer,
                                        HomeWidget::awake, HomeWidget::mirror};

// An open panel whose home row holds every card, built on the rig's services with demo values.
struct Panel {
    test::CardRig rig;
    test::NotchScene scene;
    explicit Panel(bool still) {
        scene.ctx.card = [this](HomeWidget w, NotchModel& m) {
            return CardFactory(*rig.services).make(w, &scene.ctx, m);
        };
        scene.env.prefs->widgets = std::vector<HomeWidget>{};
        scene.env.prefs->widgets = kAllCards;
        auto& media = *rig.app->media;
        media.track = Track{"Midnight City", "M83", "Hurry Up", 243, "spotify"};
        media.isPlaying = true;
        media.canSeek = true;
        media.elapsedBase = 81;
        media.elapsedStamp = scene.ctx.now();
        media.rate = 1;
        media.artwork = std::make_shared<test::FakeImage>(240, 240, Palette::systemPink());
        media.tint = Palette::systemPink();
        rig.app->battery->state = BatteryState{true, 0.62, true, true, false, std::nullopt, 48, false};
        rig.app->calendar->access = CalendarService::Access::granted;
        rig.app->ai->setDemo(std::nullopt, {});
        Snapshot::set(scene.root.get(), still);
        scene.model->open(NotchTab::home);
        scene.settle();
    }
};

// Counts the paint events each class of view receives.
struct PaintCounter : QObject {
    std::map<std::string, int> counts;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++counts[o->metaObject()->className()];
        return false;
    }
};

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}
} // namespace

static void PanelWithAllCardsRepaint(benchmark::State& state) {
    Panel panel(true);
    QImage img(panel.scene.root->size() * 2, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    for (auto _ : state) {
        img.fill(Qt::transparent);
        QPainter p(&img);
        panel.scene.root->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
        p.end();
        benchmark::DoNotOptimize(img.constBits());
    }
    test::saveRender(img, "bench-panel-all-cards");
}
BENCHMARK(PanelWithAllCardsRepaint)->Unit(benchmark::kMillisecond);

// One card alone in its frame, for finding what a panel repaint spends its time on.
static void CardRepaint(benchmark::State& state, HomeWidget widget) {
    Panel panel(true);
    test::CardStage stage(panel.rig.card(widget), 290);
    QImage img(stage.stage.size() * 2, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    for (auto _ : state) {
        img.fill(Qt::black);
        QPainter p(&img);
        stage.stage.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
        p.end();
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK_CAPTURE(CardRepaint, media, HomeWidget::media)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CardRepaint, calendar, HomeWidget::calendar)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CardRepaint, tasks, HomeWidget::tasks)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CardRepaint, ai, HomeWidget::ai)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CardRepaint, battery, HomeWidget::battery)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CardRepaint, timer, HomeWidget::timer)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CardRepaint, awake, HomeWidget::awake)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CardRepaint, mirror, HomeWidget::mirror)->Unit(benchmark::kMillisecond);

// Ten seconds of the open panel with a track playing, on the real event loop and timers.
static void PanelOpenWhilePlaying(benchmark::State& state) {
    Panel panel(false);
    PaintCounter counter;
    for (auto _ : state) {
        qApp->installEventFilter(&counter);
        const double cpu0 = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        const double cpu = cpuSeconds() - cpu0, span = double(wall.elapsed()) / 1000;
        qApp->removeEventFilter(&counter);
        state.SetIterationTime(span);
        state.counters["cpu_percent_of_one_core"] = 100 * cpu / span;
        for (const auto& [cls, n] : counter.counts)
            state.counters["paints_per_s:" + cls] = double(n) / span;
    }
}
BENCHMARK(PanelOpenWhilePlaying)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
