// The pictures views keep between frames must give the pixels drawing straight would, wherever the
// view lands on the pixel grid and at every scale, and be made again when what they show changes.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "UI/Controls/Fonts.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/PaintCache.h"

using namespace vanto;

namespace {

// One placing of a view on the pixel grid. A point lands at scale * (point + offset), so an offset
// of 0.25 at scale 2 shifts the drawing by half a pixel.
struct Grid {
    double scale;
    QPointF offset; // in points, applied before the scale
};

// A painter over an opaque dark backdrop, as the panel's surface is.
QImage drawn(const Grid& g, const std::function<void(QPainter&)>& draw) {
    // The scale is rounded up to size the image: 1.5 gives 320 by 240 pixels, of which the scaled
    // 160 by 120 points cover 240 by 180.
    QImage img(160 * int(std::ceil(g.scale)), 120 * int(std::ceil(g.scale)),
               QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(20, 20, 24));
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.scale(g.scale, g.scale);
    // Translating after scaling keeps the offset in points; the other way round it would be in
    // pixels.
    p.translate(g.offset);
    draw(p);
    return img;
}

// The largest gap in any one channel of any pixel, from 0 for equal images to 255. Both images
// must have the same size, which holds when they are drawn with the same Grid.
int largestDifference(const QImage& a, const QImage& b) {
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return most;
}

// Whole and broken pixel positions at several scales. The offsets come to 0.5 and 0.25 pixels at
// scale 1, 0.5 and 1.5 at scale 2, and 0.75 at scale 1.5.
const Grid kGrids[] = {{1, {0, 0}},       {1, {0.5, 0.25}}, {2, {0, 0}},
                       {2, {0.25, 0.75}}, {3, {0, 0}},      {1.5, {0.5, 0}}};

} // namespace

TEST(PaintCache, RoundedFillsGiveTheSamePixelsAsFillingThePath) {
    const struct {
        QRectF rect;
        double radius;
        QColor color;
    } shapes[] = {
        {{10, 10, 140, 96}, 16, Paint::white(0.065)}, // a card tile
        {{4.5, 20, 80, 26}, 13, Paint::white(0.16)},  // a chip, half a point in
        {{0, 0, 150, 40}, 40, QColor(52, 199, 89)},   // a radius past half the height
    };
    for (const Grid& g : kGrids)
        for (const auto& s : shapes) {
            const QImage straight =
                drawn(g, [&](QPainter& p) { p.fillPath(Paint::rounded(s.rect, s.radius), s.color); });
            const QImage kept =
                drawn(g, [&](QPainter& p) { Paint::fillRounded(p, s.rect, s.radius, s.color); });
            // Twice: the second copies the picture the first made.
            const QImage again =
                drawn(g, [&](QPainter& p) { Paint::fillRounded(p, s.rect, s.radius, s.color); });
            // Blending a finished picture can round differently from filling the path directly, so
            // one level out of 255 is let through. The two cached drawings below must agree to the
            // bit.
            EXPECT_LE(largestDifference(straight, kept), 1)
                << "scale " << g.scale << " offset " << g.offset.x();
            EXPECT_EQ(kept, again);
        }
}

TEST(PaintCache, APictureShowsWhatItsDrawingDrewAndIsRedrawnOnlyWhenItsKeyOrPlaceChanges) {
    PaintCache cache;
    int draws = 0;
    quint64 key = 1;
    // The picture reads this by reference and the cache is not told of it; a change of colour
    // shows only because the key is changed along with it.
    QColor color(255, 149, 0);
    // Counts its runs, which is how the test tells a redrawn picture from a copied one.
    auto picture = [&](QPainter& p) {
        ++draws;
        p.setPen(QPen(Paint::white(0.5), 1.2));
        p.drawEllipse(QRectF(8, 8, 60, 40));
        p.fillPath(Paint::rounded(QRectF(20, 20, 40, 20), 4), color);
    };
    for (const Grid& g : kGrids) {
        draws = 0;
        const QImage straight = drawn(g, picture);
        // The key is the same for every grid, so it is the new scale or the new position within a
        // pixel that has to bring about a redraw here.
        const QImage kept =
            drawn(g, [&](QPainter& p) { cache.paint(p, QRectF(0, 0, 80, 60), key, picture); });
        EXPECT_LE(largestDifference(straight, kept), 1) << "scale " << g.scale;
        // Same key, same place: this must copy the kept picture, leaving the count at 2.
        drawn(g, [&](QPainter& p) { cache.paint(p, QRectF(0, 0, 80, 60), key, picture); });
        EXPECT_EQ(draws, 2) << "drawn straight once and into the picture once";
    }
    const Grid g{2, {0, 0}};
    // The loop ended at scale 1.5, so this settles the cache at the new place first. The one draw
    // counted below is then due to the key alone.
    drawn(g, [&](QPainter& p) { cache.paint(p, QRectF(0, 0, 80, 60), key, picture); });
    draws = 0;
    ++key;
    color = QColor(48, 209, 88);
    const QImage changed = drawn(g, [&](QPainter& p) { cache.paint(p, QRectF(0, 0, 80, 60), key, picture); });
    EXPECT_EQ(draws, 1);
    // Pixel (80, 60) at scale 2 is point (40, 30), the middle of the filled rectangle, well away
    // from its smoothed edges. Drawing straight here raises the count again, so the count is
    // checked before.
    EXPECT_EQ(changed.pixel(80, 60), drawn(g, picture).pixel(80, 60)) << "the new colour shows";
}

TEST(PaintCache, TextDrawnFromItsLayoutMatchesTheTextDrawnAfresh) {
    Fonts::install();
    const QFont font = Fonts::text(13, QFont::DemiBold);
    // Markup stays literal; a line break and a tab are drawn as the painter always drew them.
    const QString texts[] = {QStringLiteral("Midnight City"), QStringLiteral("<b>A</b> & 12:34"),
                             QStringLiteral("two\nlines"), QStringLiteral("tab\there")};
    // The grids without an offset, at scales 1, 2 and 3. Unlike the fills above, text has to match
    // exactly.
    for (const Grid& g : {kGrids[0], kGrids[2], kGrids[4]})
        for (const QString& text : texts) {
            const QImage straight = drawn(g, [&](QPainter& p) {
                p.setPen(Qt::white);
                p.setFont(font);
                p.drawText(QPointF(6, 30), text);
            });
            // The second round repeats the same text and font, so a layout kept from the first
            // must give the same pixels.
            for (int round = 0; round < 2; ++round) {
                const QImage kept = drawn(g, [&](QPainter& p) {
                    p.setPen(Qt::white);
                    Paint::drawText(p, font, text, QPointF(6, 30), false);
                });
                EXPECT_EQ(largestDifference(straight, kept), 0)
                    << text.toStdString() << " at scale " << g.scale;
            }
            EXPECT_DOUBLE_EQ(Paint::textWidth(font, text, false),
                             QFontMetricsF(font).horizontalAdvance(text));
        }
}
