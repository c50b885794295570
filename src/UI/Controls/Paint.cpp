#include "UI/Controls/Paint.h"

#include <QFontMetricsF>
#include <QPainter>
#include <mutex>
#include <set>

#include "Core/Log.h"
#include "Core/Symbols.h"
#include "UI/Controls/Fonts.h"

namespace vanto::Paint {

QColor qcolor(const Color& c) {
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}

QImage image(const ImagePtr& img) {
    const auto px = img ? img->pixels() : std::nullopt;
    if (!px || !px->data || px->width <= 0 || px->height <= 0) return {};
    return QImage(px->data, px->width, px->height, px->bytesPerLine, QImage::Format_ARGB32_Premultiplied);
}

QPainterPath capsule(const QRectF& r) {
    return rounded(r, std::min(r.width(), r.height()) / 2);
}

QPainterPath rounded(const QRectF& r, qreal radius) {
    QPainterPath path;
    radius = std::max<qreal>(0, std::min({radius, r.width() / 2, r.height() / 2}));
    path.addRoundedRect(r, radius, radius);
    return path;
}

namespace {
void logMissing(std::string_view name) {
    static std::mutex lock;
    static std::set<std::string, std::less<>> seen;
    std::lock_guard g(lock);
    if (seen.insert(std::string(name)).second) Log::error("no glyph for the symbol " + std::string(name));
}

QString glyphText(char32_t cp) {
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
        logMissing(name);
        p.setPen(QPen(color, std::max<qreal>(1, px / 10)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(box.adjusted(px * 0.25, px * 0.25, -px * 0.25, -px * 0.25));
        p.restore();
        return;
    }
    p.translate(box.center());
    if (g->rotation) p.rotate(g->rotation);
    p.setFont(Fonts::symbols(px));
    p.setPen(color);
    p.drawText(QRectF(-px, -px, 2 * px, 2 * px), Qt::AlignCenter, glyphText(g->codepoint));
    p.restore();
}

namespace {
qreal digitAdvance(const QFontMetricsF& fm) {
    qreal w = 0;
    for (char c = '0'; c <= '9'; ++c)
        w = std::max(w, fm.horizontalAdvance(QChar(c)));
    return w;
}
} // namespace

qreal textWidth(const QFont& font, const QString& text, bool monospacedDigits) {
    QFontMetricsF fm(font);
    if (!monospacedDigits) return fm.horizontalAdvance(text);
    const qreal digit = digitAdvance(fm);
    qreal w = 0;
    for (QChar c : text)
        w += c.isDigit() ? digit : fm.horizontalAdvance(c);
    return w;
}

void drawText(QPainter& p, const QFont& font, const QString& text, const QPointF& baselineLeft,
              bool monospacedDigits) {
    p.setFont(font);
    if (!monospacedDigits) {
        p.drawText(baselineLeft, text);
        return;
    }
    QFontMetricsF fm(font);
    const qreal digit = digitAdvance(fm);
    qreal x = baselineLeft.x();
    QString run;
    auto flush = [&] {
        if (run.isEmpty()) return;
        p.drawText(QPointF(x, baselineLeft.y()), run);
        x += fm.horizontalAdvance(run);
        run.clear();
    };
    for (QChar c : text) {
        if (c.isDigit()) {
            flush();
            const qreal w = fm.horizontalAdvance(c);
            p.drawText(QPointF(x + (digit - w) / 2, baselineLeft.y()), QString(c));
            x += digit;
        } else {
            run += c;
        }
    }
    flush();
}

} // namespace vanto::Paint
