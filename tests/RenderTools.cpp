/*
 * Draws widgets into images without a window on screen, saves the images as PNG files, and looks
 * at pixels in them or in a grab of the real screen. Waiting is done by spinUntil, which keeps
 * Qt's events running while a condition is asked again and again.
 */
#include "RenderTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace vanto::test {

QImage renderAt2x(QWidget& w, bool backdrop) {
    // Twice the widget's size in pixels; with the ratio set to 2 the painter still works in widget
    // coordinates.
    QImage img(w.size() * 2, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        if (backdrop) {
            // A stand-in desktop with a menu bar, so the black shape and its shadow can be seen.
            QLinearGradient g(0, 0, 0, w.height());
            g.setColorAt(0, QColor(86, 118, 160));
            g.setColorAt(1, QColor(180, 150, 190));
            p.fillRect(QRect(QPoint(0, 0), w.size()), g);
            p.fillRect(QRect(0, 0, w.width(), 32), QColor(230, 230, 235, 200));
        }
        // DrawChildren alone leaves out the window background, so the transparent image or the
        // backdrop shows through.
        w.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    return img;
}

QString saveRender(const QImage& img, const std::string& name) {
    const QString dir = QStringLiteral(VANTO_BINARY_DIR "/renders");
    QDir().mkpath(dir);
    const QString path = dir + "/" + QString::fromStdString(name) + ".png";
    img.save(path, "PNG");
    return path;
}

QImage drawnScreenTop(int height) {
    auto grab = [height] {
        const QImage all = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        return all.copy(0, 0, all.width(), height).convertToFormat(QImage::Format_RGB32);
    };
    auto lit = [](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += qGray(img.pixel(x, y)) > 160;
        return n;
    };
    QImage last = grab(), now;
    spinUntil([&] {
        now = grab();
        // Two equal grabs are not enough, as an empty screen stands still too; more than 20 light
        // pixels must be there. On timeout the last grab is returned.
        const bool done = now == last && lit(now) > 20;
        last = now;
        return done;
    });
    return now;
}

bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked again after the loop, so a condition must bear one more call once it has held.
    return done();
}

bool isSolidBlack(QRgb px) {
    return qAlpha(px) >= 250 && qRed(px) < 6 && qGreen(px) < 6 && qBlue(px) < 6;
}

int blackRun(const QImage& img, int y) {
    int best = 0, run = 0;
    for (int x = 0; x < img.width(); ++x) {
        run = isSolidBlack(img.pixel(x, y)) ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

} // namespace vanto::test
