/*
 * Draws shapes, symbols and text for the widgets and keeps the costly results in static caches.
 * fillRounded copies a ready picture of a shape where it can and fills the path directly where it
 * can't. Text passes through drawText, which draws it whole or splits it at the digits, and then
 * through drawRun, which takes laid-out strings from the same cache that textWidth measures with.
 * Neither cache has a lock, so drawing and measuring belong on one thread; only the list of
 * missing symbols is guarded by a mutex.
 */
#include "UI/Controls/Paint.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QStaticText>
#include <cmath>
#include <mutex>
#include <set>

#include "Core/Color.h"
#include "Core/Log.h"
#include "Core/Symbols.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/PaintCache.h"

namespace vanto::Paint {

QColor qcolor(const Color& c) {
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}

// The result wraps the pixels without copying them, so their buffer must outlive it. No picture,
// no data or an empty size gives a null QImage.
QImage image(const ImagePtr& img) {
    const auto px = img ? img->pixels() : std::nullopt;
    if (!px || !px->data || px->width <= 0 || px->height <= 0) return {};
    return QImage(px->data, px->width, px->height, px->bytesPerLine, QImage::Format_ARGB32_Premultiplied);
}

qreal pixelRatio(const QPainter& p) {
    const qreal device = p.device() ? p.device()->devicePixelRatioF() : 1;
    const QTransform t = p.deviceTransform();
    // In a turned or sheared painter m11 is not the scale, so the device's own ratio stands.
    // Otherwise the larger wins: a painter scaled by 1.5 on a device of ratio 2 gives 3, one
    // scaled by 0.5 still gives 2.
    if (t.type() > QTransform::TxScale) return device;
    return std::max(device, std::abs(t.m11()));
}

QPainterPath capsule(const QRectF& r) {
    return rounded(r, std::min(r.width(), r.height()) / 2);
}

QPainterPath rounded(const QRectF& r, qreal radius) {
    QPainterPath path;
    // No corner may pass half of either side: radius 15 on a 40 by 20 rectangle becomes 10. A
    // negative radius becomes 0.
    radius = std::max<qreal>(0, std::min({radius, r.width() / 2, r.height() / 2}));
    path.addRoundedRect(r, radius, radius);
    return path;
}

namespace {
struct ShapeKey {
    QSize size;
    QPoint phase; // where the shape starts within its first pixel, in 64ths
    qint64 radius;
    qint64 scale;
    QRgba64 color;
    friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
};
size_t qHash(const ShapeKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.size.width(), k.size.height(), k.phase.x(), k.phase.y(), k.radius, k.scale,
                      quint64(k.color));
}
} // namespace

void fillRounded(QPainter& p, const QRectF& r, qreal radius, const QColor& color) {
    const PaintCache::Place at = PaintCache::place(p, r);
    // Small shapes, turned painters and other blend modes are drawn as they come.
    if (!at || at.size.height() < 24 || p.compositionMode() != QPainter::CompositionMode_SourceOver) {
        p.fillPath(rounded(r, radius), color);
        return;
    }
    // Fractions are kept as whole 64ths, so that equality is exact and tiny rounding differences
    // still find the same picture: radius 8.5 is 544, scale 1.5 is 96.
    const ShapeKey key{at.pixels(), QPoint(qRound(at.phase.x() * 64), qRound(at.phase.y() * 64)),
                       qRound64(radius * 64), qRound64(at.scale * 64), color.rgba64()};
    static QHash<ShapeKey, QImage> cache;
    auto it = cache.find(key);
    if (it == cache.end()) {
        // Checked before inserting, so the cache holds at most 49 pictures. Clearing is harmless
        // to the iterator here, which is set anew by the insert below.
        if (cache.size() > 48) cache.clear();
        QImage img(at.pixels(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter ip(&img);
        ip.setRenderHint(QPainter::Antialiasing);
        // The phase is in device pixels, so it is applied outside the scale; the other way round
        // it would be scaled too.
        ip.translate(at.phase);
        ip.scale(at.scale, at.scale);
        ip.fillPath(rounded(QRectF(QPointF(0, 0), r.size()), radius), color);
        ip.end();
        // Set only after painting: a painter started on an image with this ratio would apply the
        // scale a second time.
        img.setDevicePixelRatio(at.scale);
        it = cache.insert(key, img);
    }
    // Placed on whole device pixels, the picture is copied one to one.
    p.drawImage(p.deviceTransform().inverted().map(at.origin), *it);
}

void fillCapsule(QPainter& p, const QRectF& r, const QColor& color) {
    fillRounded(p, r, std::min(r.width(), r.height()) / 2, color);
}

namespace {
void logMissing(std::string_view name) {
    // A missing symbol comes up again at each repaint; the set lets one log line through per name.
    static std::mutex lock;
    static std::set<std::string, std::less<>> seen;
    std::lock_guard g(lock);
    if (seen.insert(std::string(name)).second) Log::error("no glyph for the symbol " + std::string(name));
}

QString glyphText(char32_t cp) {
    // A code point above 0xFFFF becomes two QChars here, which a single QChar could not hold.
    return QString::fromUcs4(&cp, 1);
}
} // namespace

bool hasSymbol(std::string_view name) {
    return Symbols::glyph(name).has_value();
}

QSizeF symbolSize(std::string_view name, qreal px) {
    // Material Icons are drawn on a square em; a quarter turn keeps the square.
    (void)name;
    return {px, px};
}

void drawSymbol(QPainter& p, std::string_view name, qreal px, const QRectF& rect, const QColor& color,
                Qt::Alignment align) {
    // On each axis, an alignment with neither edge flag centres the symbol: 11 px in a width of 21
    // starts 5 from the left.
    const QSizeF size = symbolSize(name, px);
    QPointF origin;
    if (align & Qt::AlignLeft)
        origin.setX(rect.left());
    else if (align & Qt::AlignRight)
        origin.setX(rect.right() - size.width());
    else
        origin.setX(rect.center().x() - size.width() / 2);
    if (align & Qt::AlignTop)
        origin.setY(rect.top());
    else if (align & Qt::AlignBottom)
        origin.setY(rect.bottom() - size.height());
    else
        origin.setY(rect.center().y() - size.height() / 2);
    const QRectF box(origin, size);

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const auto g = Symbols::glyph(name);
    if (!g) {
        // An unknown name still shows something: a circle half the symbol's size in the middle of
        // its box, 5.5 wide for 11 px.
        logMissing(name);
        p.setPen(QPen(color, std::max<qreal>(1, px / 10)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(box.adjusted(px * 0.25, px * 0.25, -px * 0.25, -px * 0.25));
        p.restore();
        return;
    }
    // With the origin at the box's centre, a rotation turns the glyph in place instead of swinging
    // it around the painter's origin.
    p.translate(box.center());
    if (g->rotation) p.rotate(g->rotation);
    p.setFont(Fonts::symbols(px));
    p.setPen(color);
    // Twice the symbol's size each way, so a font line taller than px still fits and is centred on
    // the origin.
    p.drawText(QRectF(-px, -px, 2 * px, 2 * px), Qt::AlignCenter, glyphText(g->codepoint));
    p.restore();
}

namespace {
// A string laid out in a font, kept between frames: shaping a string costs far more than drawing
// its glyphs, and nearly every text on the panel is the same from one frame to the next.
struct Shaped {
    QStaticText text;
    qreal advance = 0;
    qreal ascent = 0;
};

// The reference holds only until the next call, which may clear or regrow the cache; callers copy
// the advance or draw at once.
Shaped& shaped(const QFont& font, const QString& text) {
    static QHash<QFont, QHash<QString, Shaped>> cache;
    // Counts the strings of all fonts together, since the outer hash knows only how many fonts it
    // has.
    static int size = 0;
    // Laid-out text holds on to font engines: it goes while the application and its fonts still exist.
    static const bool cleared = [] {
        qAddPostRoutine([] {
            cache.clear();
            size = 0;
        });
        return true;
    }();
    (void)cleared;
    // Titles and times come and go; starting afresh now and then keeps the cache small.
    if (size > 4000) {
        // This must come before the lookup, or the references taken from the cache below would
        // dangle.
        cache.clear();
        size = 0;
    }
    auto& byText = cache[font];
    auto it = byText.find(text);
    if (it != byText.end()) return *it;
    ++size;
    Shaped s;
    s.text.setText(text);
    // Left to itself, QStaticText guesses the format and could read a title as markup.
    s.text.setTextFormat(Qt::PlainText);
    s.text.setPerformanceHint(QStaticText::AggressiveCaching);
    const QFontMetricsF fm(font);
    s.advance = text.size() == 1 ? fm.horizontalAdvance(text.front()) : fm.horizontalAdvance(text);
    s.ascent = fm.ascent();
    return *byText.insert(text, s);
}

// Line breaks and other controls draw as they always have, straight through the painter.
bool plainLine(const QString& text) {
    // A tab counts as a control too; an empty string passes.
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph)
            return false;
    return true;
}

qreal advance(const QFont& font, const QString& text) {
    return plainLine(text) ? shaped(font, text).advance : QFontMetricsF(font).horizontalAdvance(text);
}

// Expects the painter's font to be `font`.
void drawRun(QPainter& p, const QFont& font, const QString& text, const QPointF& baselineLeft) {
    if (text.isEmpty()) return;
    if (!plainLine(text)) {
        p.drawText(baselineLeft, text);
        return;
    }
    const Shaped& s = shaped(font, text);
    // Static text is placed by its top left corner, so the ascent is taken off the baseline.
    p.drawStaticText(QPointF(baselineLeft.x(), baselineLeft.y() - s.ascent), s.text);
}

qreal digitAdvance(const QFont& font) {
    qreal w = 0;
    // The widest of the ten digits sets the cell, so a changing number keeps its width.
    for (char c = '0'; c <= '9'; ++c)
        w = std::max(w, advance(font, QString(QChar(c))));
    return w;
}
} // namespace

qreal textWidth(const QFont& font, const QString& text, bool monospacedDigits) {
    if (!monospacedDigits) return advance(font, text);
    const qreal digit = digitAdvance(font);
    qreal w = 0;
    // With digits 7 wide and a colon 3, "1:05" measures 7 + 3 + 7 + 7 = 24, as does "8:48".
    for (QChar c : text)
        w += c.isDigit() ? digit : advance(font, QString(c));
    return w;
}

void drawText(QPainter& p, const QFont& font, const QString& text, const QPointF& baselineLeft,
              bool monospacedDigits) {
    p.setFont(font);
    if (!monospacedDigits) {
        drawRun(p, font, text, baselineLeft);
        return;
    }
    const qreal digit = digitAdvance(font);
    qreal x = baselineLeft.x();
    QString run;
    // Draws the characters gathered since the last digit as one run and moves x past them; it must
    // come before a digit is placed, or the digit would land on top of them.
    auto flush = [&] {
        if (run.isEmpty()) return;
        drawRun(p, font, run, QPointF(x, baselineLeft.y()));
        x += advance(font, run);
        run.clear();
    };
    for (QChar c : text) {
        if (c.isDigit()) {
            flush();
            const QString one(c);
            const qreal w = advance(font, one);
            // A narrow digit is centred in its cell: 5 wide in a cell of 7 is drawn 1 to the
            // right, and x still moves on by 7.
            drawRun(p, font, one, QPointF(x + (digit - w) / 2, baselineLeft.y()));
            x += digit;
        } else {
            run += c;
        }
    }
    // Draws what follows the last digit, such as the " PM" of "1:05 PM", or the whole text if it
    // has no digits.
    flush();
}

} // namespace vanto::Paint
