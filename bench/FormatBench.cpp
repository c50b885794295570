/*
 * Times three text formatters, one call per pass of the loop; the input grows on each pass, so no
 * call repeats the one before, and DoNotOptimize keeps the compiler from dropping a result that
 * nothing else reads.
 */
#include <benchmark/benchmark.h>

#include "Core/Format.h"

// The formatters run in view code on every redraw.
static void BM_Clock(benchmark::State& state) {
    double s = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vanto::Format::clock(s));
        s += 7.3;
    }
}
BENCHMARK(BM_Clock);

static void BM_Relative(benchmark::State& state) {
    const auto from = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(vanto::Format::relative(from, from + std::chrono::seconds(i++)));
}
BENCHMARK(BM_Relative);

static void BM_Percent(benchmark::State& state) {
    double f = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vanto::Format::percent(f));
        f += 0.001;
    }
}
BENCHMARK(BM_Percent);
