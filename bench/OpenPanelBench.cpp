// Repainting the open panel at scale 2: the cost of one frame of the panel with its header, home
// row and shadow, as the window system asks for it while the panel is shown.
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "NotchRender.h"

using namespace vanto;

namespace {
void repaint(benchmark::State& state, std::vector<HomeWidget> row) {
    test::NotchScene scene;
    scene.env.prefs->widgets = row;
    scene.model->open(NotchTab::home);
    scene.settle();
    QImage img(scene.root->size() * 2, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    for (auto _ : state) {
        img.fill(Qt::transparent);
        QPainter p(&img);
        scene.root->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
        p.end();
        benchmark::DoNotOptimize(img.constBits());
    }
}
} // namespace

static void OpenPanelHome(benchmark::State& state) {
    repaint(state, Prefs::defaultWidgets());
}
BENCHMARK(OpenPanelHome)->Unit(benchmark::kMillisecond);

static void OpenPanelEmptyHome(benchmark::State& state) {
    repaint(state, {});
}
BENCHMARK(OpenPanelEmptyHome)->Unit(benchmark::kMillisecond);
