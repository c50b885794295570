// The interactive home cards at scale 2: one frame of the Keep Awake card while its ruler is dragged,
// and the Tasks card built and painted with a long list of reminders.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "Model/Services/KeepAwake.h"
#include "Model/Services/RemindersService.h"
#include "Model/Shell/Prefs.h"
#include "UI/Cards/AwakeWidget.h"
#include "UI/Cards/DurationRuler.h"
#include "UI/Cards/TasksWidget.h"
#include "UI/Controls/Fonts.h"
#include "UI/Notch/NotchContext.h"
#include "fakes/FakeDefaultsStore.h"
#include "fakes/FakeEventStore.h"
#include "fakes/FakeMainQueue.h"
#include "fakes/FakePowerAssertions.h"
#include "fakes/UnavailableSystemPorts.h"

using namespace vanto;

namespace {
void paintAt2x(QWidget& w, QImage& img) {
    img.fill(Qt::black);
    QPainter p(&img);
    w.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
}

void move(QWidget* w, double x) {
    QMouseEvent e(QEvent::MouseMove, QPointF(x, 15), w->mapToGlobal(QPointF(x, 15)), Qt::NoButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
} // namespace

// One drag step of the ruler and the card's repaint that follows it.
static void RulerDragRepaint(benchmark::State& state) {
    Fonts::install();
    test::FakeMainQueue queue;
    test::FakeDefaultsStore store;
    Prefs prefs(store, [] { return Prefs::ToolsOnMachine{}; });
    KeepAwakePrefs settings(prefs);
    test::FakePowerAssertions assertions;
    UnavailableSystemPorts none;
    KeepAwake awake({queue, settings, assertions, none.commands, none.alert, none.powerSources});
    NotchContext ctx;
    AwakeWidget card(awake, prefs, &ctx);
    card.setAttribute(Qt::WA_DontShowOnScreen);
    card.resize(214, 150);
    card.show();
    QCoreApplication::processEvents();
    DurationRuler* ruler = card.ruler();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(95, 15), ruler->mapToGlobal(QPointF(95, 15)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ruler, &press);
    QImage img(card.size() * 2, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    double x = 95;
    for (auto _ : state) {
        x = x > 170 ? 20 : x + 3;
        move(ruler, x);
        paintAt2x(card, img);
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(RulerDragRepaint)->Unit(benchmark::kMillisecond);

namespace {
// The Tasks card made for a service holding this many reminders, laid out and painted once; with
// `allRows` also every batch of rows the card adds on the turns after its first frame.
void tasksCard(benchmark::State& state, bool allRows) {
    Fonts::install();
    test::FakeMainQueue queue;
    test::FakeEventStore events;
    RemindersService service(queue, events,
                             RemindersService::Settings{[] { return std::set<std::string>{}; },
                                                        [] { return RemindersService::Scope::all; },
                                                        [] { return std::string(); }, [] { return false; }});
    std::vector<TaskItem> tasks;
    for (int i = 0; i < state.range(0); ++i) {
        TaskItem t;
        t.id = "task-" + std::to_string(i);
        t.title = "Reminder number " + std::to_string(i);
        if (i % 3) t.due = queue.now() + std::chrono::hours(i - 100);
        t.hasTime = i % 2;
        tasks.push_back(t);
    }
    service.tasks = tasks;
    service.access = RemindersService::Access::granted;
    test::FakeDefaultsStore store;
    Prefs prefs(store, [] { return Prefs::ToolsOnMachine{}; });
    NotchContext ctx;
    QImage img(QSize(250, 150) * 2, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    for (auto _ : state) {
        TasksWidget card(service, prefs, &ctx);
        card.setAttribute(Qt::WA_DontShowOnScreen);
        card.resize(250, 150);
        card.show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        paintAt2x(card, img);
        if (allRows)
            while (card.rows().size() < std::size_t(state.range(0)))
                QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(img.constBits());
    }
}
} // namespace

// Up to the first frame the user sees.
static void TasksCardBuildAndPaint(benchmark::State& state) {
    tasksCard(state, false);
}
BENCHMARK(TasksCardBuildAndPaint)->Arg(500)->Unit(benchmark::kMillisecond);

// With every row made.
static void TasksCardAllRows(benchmark::State& state) {
    tasksCard(state, true);
}
BENCHMARK(TasksCardAllRows)->Arg(500)->Unit(benchmark::kMillisecond);
