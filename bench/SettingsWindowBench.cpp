// The settings window: building and showing it the first time, and switching pages, each with
// the layout and polish a frame needs.
#include <QApplication>
#include <benchmark/benchmark.h>

#include "SettingsTestEnv.h"
#include "UI/Settings/SettingsView.h"
#include "UI/Settings/SettingsWindow.h"

using namespace vanto;

namespace {
void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

static void SettingsFirstShow(benchmark::State& state) {
    test::SettingsTestEnv t;
    for (auto _ : state) {
        SettingsWindow window(*t.env);
        window.show(SettingsPage::home);
        settle();
        benchmark::DoNotOptimize(window.window());
        state.PauseTiming();
        window.window()->hide();
        state.ResumeTiming();
    }
}
// The first window of the process, before any font or style is cached: the figure the user waits
// for. Registered first so it runs first.
BENCHMARK(SettingsFirstShow)->Name("SettingsFirstShowCold")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SettingsFirstShow)->Unit(benchmark::kMillisecond);

static void SettingsPageSwitch(benchmark::State& state) {
    test::SettingsTestEnv t;
    SettingsWindow window(*t.env);
    window.show();
    settle();
    const SettingsPage pages[] = {SettingsPage::general, SettingsPage::displays, SettingsPage::home,
                                  SettingsPage::about};
    std::size_t i = 0;
    for (auto _ : state) {
        window.selection().page = pages[i++ % 4];
        settle();
        benchmark::DoNotOptimize(window.window()->page());
    }
}
BENCHMARK(SettingsPageSwitch)->Unit(benchmark::kMillisecond);
