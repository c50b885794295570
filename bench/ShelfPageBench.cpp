// The Shelf page at scale 2: one frame of a full shelf (60 items of every kind), and how long the
// main thread can be kept from its work while the thumbnails of 60 large photos are made.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <ctime>

#include "Core/FileBookmark.h"
#include "Linux/FileIconsQt.h"
#include "Linux/QtMainQueue.h"
#include "Linux/ThumbnailerQt.h"
#include "Model/Services/ShelfModel.h"
#include "NotchTestEnv.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/Snapshot.h"
#include "UI/Shelf/ShelfView.h"
#include "fakes/FakePasteboard.h"
#include "fakes/FakePngConverter.h"
#include "fakes/FakeSystemBeep.h"
#include "fakes/UnavailableShelfDesktop.h"

using namespace vanto;

namespace {
qint64 threadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

ShelfItem fileItem(const QString& path, TimePoint now) {
    const std::string p = path.toStdString();
    return ShelfItem(Uuid::random(), ShelfItem::File{FileBookmark::make(p).value_or(Bytes{1}), p}, now);
}

// A photo-like picture: smooth gradients with noise, which compresses as a camera's JPEG does.
QString writePhoto(const QString& path, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    auto* rng = QRandomGenerator::global();
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int n = int(rng->bounded(24));
            line[x] = qRgb((x * 255 / w + n) & 0xff, (y * 255 / h + n) & 0xff, (128 + n) & 0xff);
        }
    }
    img.save(path, "JPEG", 90);
    return path;
}

struct Page {
    test::NotchTestEnv env;
    NotchModel notch{1, test::laptopGeometry(), *env.env};
    test::FakePasteboard board;
    test::FakeSystemBeep beep;
    test::FakePngConverter images;
    QTemporaryDir dir;
    test::UnavailableShelfDesktop unavailable;
    std::unique_ptr<ShelfModel> shelf;
    QWidget panel;
    ShelfView* view = nullptr;

    Page(MainQueue& queue, Thumbnailer& thumbnailer, FileIcons& icons) {
        ShelfModel::Desktop desktop = unavailable.desktop();
        desktop.thumbnailer = &thumbnailer;
        desktop.icons = &icons;
        shelf = std::make_unique<ShelfModel>(ShelfModel::Ports{queue, board, beep, images, [] { return 0; },
                                                               (dir.path() + "/shelf.json").toStdString(),
                                                               desktop});
    }
    void build(bool still) {
        panel.setAutoFillBackground(true);
        QPalette pal = panel.palette();
        pal.setColor(QPalette::Window, Qt::black);
        panel.setPalette(pal);
        auto* layout = new QVBoxLayout(&panel);
        layout->setContentsMargins(18, 0, 18, 0);
        view = new ShelfView(notch, *shelf);
        layout->addWidget(view);
        Snapshot::set(&panel, still);
        panel.resize(700, 160);
        panel.setAttribute(Qt::WA_DontShowOnScreen);
        panel.show();
        QCoreApplication::sendPostedEvents();
    }
    void paint(QImage& img) {
        img.fill(Qt::transparent);
        QPainter p(&img);
        panel.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    }
};
} // namespace

static void ShelfPage60Items(benchmark::State& state) {
    Fonts::install();
    // The queue outlives the workers, which post their answers to it.
    test::FakeMainQueue queue;
    ThumbnailerQt thumbnailer(2.0);
    FileIconsQt icons;
    Page page(queue, thumbnailer, icons);
    std::vector<ShelfItem> items;
    const QString d = page.dir.path();
    for (int i = 0; i < 15; ++i) {
        items.push_back(ShelfItem(
            Uuid::random(), ShelfItem::Text{"Note " + std::to_string(i) + "\nsome more words"}, queue.now()));
        items.push_back(ShelfItem(Uuid::random(), ShelfItem::Link{"https://example.org/" + std::to_string(i)},
                                  queue.now()));
        QImage img(480, 360, QImage::Format_RGB32);
        img.fill(QColor::fromHsv(i * 20, 200, 220));
        const QString png = d + QStringLiteral("/Picture %1.png").arg(i);
        img.save(png, "PNG");
        items.push_back(fileItem(png, queue.now()));
        const QString pdf = d + QStringLiteral("/Report %1.pdf").arg(i);
        QFile f(pdf);
        f.open(QIODevice::WriteOnly);
        f.write("%PDF-1.4");
        f.close();
        items.push_back(fileItem(pdf, queue.now()));
    }
    page.shelf->items = items;
    page.build(false);
    QImage img(page.panel.size() * 2, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    page.paint(img); // asks for the thumbnails and icons once, as the first frame does
    thumbnailer.waitForDone();
    icons.waitForDone();
    queue.runUntilIdle();
    page.paint(img); // the tiles whose thumbnails came meanwhile ask no icon; the others drew theirs
    icons.waitForDone();
    queue.runUntilIdle();
    for (auto _ : state) {
        page.paint(img);
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(ShelfPage60Items)->Unit(benchmark::kMillisecond);

// The longest gap between turns of the main thread's event loop while 60 thumbnails of
// 12-megapixel photos are made and arrive, with the page repainted as they come.
static void ShelfThumbnailsOf60Photos(benchmark::State& state) {
    Fonts::install();
    QTemporaryDir photos;
    const QString first = writePhoto(photos.path() + "/photo-0.jpg", 4000, 3000);
    for (int i = 1; i < 60; ++i)
        QFile::copy(first, photos.path() + QStringLiteral("/photo-%1.jpg").arg(i));
    for (auto _ : state) {
        QtMainQueue queue;
        ThumbnailerQt thumbnailer(2.0);
        FileIconsQt icons;
        Page page(queue, thumbnailer, icons);
        std::vector<ShelfItem> items;
        for (int i = 0; i < 60; ++i)
            items.push_back(fileItem(photos.path() + QStringLiteral("/photo-%1.jpg").arg(i), queue.now()));
        page.shelf->items = items;
        page.build(false);
        QImage img(page.panel.size() * 2, QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(2);
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0, worst = 0, lastCpu = 0, worstCpu = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed(), cpu = threadCpuNs();
            worst = std::max(worst, now - last);
            worstCpu = std::max(worstCpu, cpu - lastCpu);
            last = now;
            lastCpu = cpu;
        });
        tick.start(1);
        // Every tile of the page asks for its picture, as scrolling through the shelf would.
        for (const auto& item : items)
            page.shelf->thumbnail(item, ShelfModel::tileThumbnail);
        last = clock.nsecsElapsed();
        lastCpu = threadCpuNs();
        // Where the time goes: the arrivals (events) and the frames (the first one draws the
        // file icons the tiles show until their pictures come).
        qint64 worstPaint = 0, worstEvents = 0, worstPaintCpu = 0, firstPaintCpu = -1;
        while (page.shelf->thumbs().size() < items.size() && clock.elapsed() < 60000) {
            const qint64 a = clock.nsecsElapsed();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const qint64 b = clock.nsecsElapsed(), bCpu = threadCpuNs();
            page.paint(img);
            const qint64 c = clock.nsecsElapsed(), paintCpu = threadCpuNs() - bCpu;
            worstEvents = std::max(worstEvents, b - a);
            worstPaint = std::max(worstPaint, c - b);
            worstPaintCpu = std::max(worstPaintCpu, paintCpu);
            if (firstPaintCpu < 0) firstPaintCpu = paintCpu;
        }
        state.counters["longest_frame_ms"] = double(worstPaint) / 1e6;
        state.counters["longest_frame_cpu_ms"] = double(worstPaintCpu) / 1e6;
        state.counters["first_frame_cpu_ms"] = double(firstPaintCpu) / 1e6;
        state.counters["longest_events_ms"] = double(worstEvents) / 1e6;
        tick.stop();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["thumbnails"] = double(page.shelf->thumbs().size());
        state.counters["longest_stall_ms"] = double(worst) / 1e6;
        // The same gap counted in the main thread's own CPU time: on a loaded machine the wall-clock
        // gap also holds the time other programs had the core.
        state.counters["longest_stall_cpu_ms"] = double(worstCpu) / 1e6;
        state.counters["load_s"] = double(clock.nsecsElapsed()) / 1e9;
    }
}
BENCHMARK(ShelfThumbnailsOf60Photos)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
