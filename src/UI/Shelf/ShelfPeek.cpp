/*
 * Draws a card with a preview on the left and a column of text on the right. setItem() prepares
 * the title and the file details in advance, so painting does not have to read the file's type and
 * size again. The preview is chosen at paint time from the item's kind and from whichever images
 * the model returns, falling back from large to small. The text column is measured before it is
 * drawn, using one helper, drawLines(), for both passes.
 */
#include "UI/Shelf/ShelfPeek.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QTextLayout>

#include "Core/Format.h"
#include "Core/UrlText.h"
#include "Model/Services/ShelfModel.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Palette.h"
#include "UI/Shelf/ShelfTile.h"

namespace vanto {

namespace {
constexpr double kPad = 10, kPreviewW = 190, kPreviewH = 128, kColumn = 104, kGap = 10;

QString qstr(const std::string& s) {
    return QString::fromStdString(s);
}

// Lays the text out in the width and draws at most `maxLines` lines from `top`; the last one shown
// ends with an ellipsis when there is more. Returns the height used.
double drawLines(QPainter& p, const QString& text, const QFont& font, const QRectF& box, int maxLines,
                 Qt::Alignment align = Qt::AlignLeft) {
    const QFontMetricsF fm(font);
    QString laid = text;
    // QTextLayout lays out a single paragraph and does not break at a newline, but it does break
    // at a line separator.
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, font);
    QTextOption option(align);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    bool more = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        // One line more than allowed is laid out just to learn whether text remains. With a limit
        // of 3, a fourth valid line sets `more` and is not kept.
        if (lines.size() == maxLines) {
            more = true;
            break;
        }
        lines << laid.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    if (more && !lines.isEmpty()) {
        QString last = lines.back().trimmed();
        const QString ellipsis(QChar(0x2026));
        // Removes characters until the line and its ellipsis fit the width. If nothing fits, the
        // ellipsis stands alone.
        while (!last.isEmpty() && fm.horizontalAdvance(last + ellipsis) > box.width())
            last.chop(1);
        lines.back() = last + ellipsis;
    }
    p.setFont(font);
    double y = box.top();
    for (QString line : lines) {
        line = line.trimmed();
        double x = box.left();
        // Centred by the trimmed text's own width, so spaces at a line break do not shift it.
        if (align & Qt::AlignHCenter) x = box.center().x() - fm.horizontalAdvance(line) / 2;
        p.drawText(QPointF(x, y + fm.ascent()), line);
        y += fm.lineSpacing();
    }
    // The line count times the line spacing. The box's height plays no part: nothing is clipped to
    // it, so callers limit the height through `maxLines`.
    return y - box.top();
}
} // namespace

ShelfPeek::ShelfPeek(ShelfItem item, ShelfModel& shelf, QWidget* parent)
    : QWidget(parent), m_item(std::move(item)), m_shelf(shelf) {
    // Lets the pointer act on whatever lies beneath the card.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The constructor has already stored the item, but `m_detail` is still empty, so this call
    // looks the details up.
    setItem(m_item);
}

void ShelfPeek::setItem(ShelfItem item) {
    // Details are kept only for the same id and only if some were found. An item without details
    // is looked up again on each call, so a file that turns up later can still gain them. The
    // title is refreshed every time.
    const bool same = item.id == m_item.id && m_detail;
    m_item = std::move(item);
    m_title = ShelfTile::displayTitle(m_item);
    if (!same) m_detail = detail(m_item, m_shelf);
    update();
}

std::optional<QString> ShelfPeek::pixelSize(const QString& path) {
    QImageReader reader(path);
    const QSize size = reader.size();
    // Files that no image reader recognises give an invalid size and so no text.
    if (!size.isValid() || size.isEmpty()) return std::nullopt;
    return QString::number(size.width()) + QStringLiteral(" \u00d7 ") + QString::number(size.height());
}

// Resolves the item to a local path and gathers up to three lines. A step that fails before the
// file is known to exist ends the lookup; after that, a missing type or pixel size only leaves out
// its own line. A folder, for example, can still show its type.
std::optional<QString> ShelfPeek::detail(const ShelfItem& item, ShelfModel& shelf) {
    if (!item.file()) return std::nullopt;
    const auto url = shelf.resolve(item);
    const auto path = url ? UrlText::filePath(*url) : std::nullopt;
    if (!path) return std::nullopt;
    const QString file = qstr(*path);
    const QFileInfo info(file);
    if (!info.exists()) return std::nullopt;
    QStringList lines;
    const QString type = QMimeDatabase().mimeTypeForFile(info).comment();
    if (!type.isEmpty()) lines << type;
    if (!info.isDir()) lines << qstr(Format::bytes(info.size()));
    if (auto px = pixelSize(file)) lines << *px;
    if (lines.isEmpty()) return std::nullopt;
    return lines.join(QLatin1Char('\n'));
}

void ShelfPeek::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // The card leaves room around it for its shadow.
    const QRectF card = QRectF(rect()).adjusted(6, 6, -6, -6);
    // Builds a soft shadow from six nested shapes, each black at 5% opacity. The outermost ring is
    // covered once, while the ring next to the card is covered by all six, about 26% in total, so
    // the shadow fades outwards. The largest spread, 6, equals the margin left around the card.
    for (int i = 6; i >= 1; --i)
        p.fillPath(Paint::rounded(card.adjusted(-i, -i, i, i), 16 + i), Paint::black(0.6 / 12));
    p.fillPath(Paint::rounded(card, 16), QColor::fromRgbF(0.11f, 0.11f, 0.11f));
    p.setPen(QPen(Paint::white(0.12), 1));
    p.setBrush(Qt::NoBrush);
    // Inset by half of the 1-wide pen, with the radius reduced to match.
    p.drawPath(Paint::rounded(card.adjusted(0.5, 0.5, -0.5, -0.5), 15.5));
    const QRectF inner = card.adjusted(kPad, kPad, -kPad, -kPad);
    paintPreview(p, QRectF(inner.left(), inner.center().y() - kPreviewH / 2, kPreviewW, kPreviewH));
    paintText(p, QRectF(inner.left() + kPreviewW + kGap, inner.top(), kColumn, inner.height()));
}

void ShelfPeek::paintPreview(QPainter& p, const QRectF& frame) {
    if (m_item.text()) {
        p.fillPath(Paint::rounded(frame, 8), Paint::white(0.94));
        p.save();
        // Text that runs past the page is cut at the padding; the save and restore around it keep
        // the clip from affecting the text column.
        p.setClipRect(frame.adjusted(8, 8, -8, -8));
        p.setPen(Paint::black(0.8));
        p.setFont(Fonts::text(11));
        p.drawText(frame.adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   ShelfTile::head(ShelfTile::helpText(m_item, {}), 300));
        p.restore();
        return;
    }
    if (const auto* link = m_item.link()) {
        const QColor dim = Paint::qcolor(Palette::dim());
        const QFont font = Fonts::text(10);
        // Height is reserved for four lines however short the link is, so the symbol stays in the
        // same place from link to link. The text starts 32 below the top: 26 for the symbol and 6
        // for the gap.
        const double textH = 4 * QFontMetricsF(font).lineSpacing();
        const double top = frame.center().y() - (26 + 6 + textH) / 2;
        Paint::drawSymbol(p, "link", 26, QRectF(frame.left(), top, frame.width(), 26), dim);
        p.setPen(dim);
        // Four lines show a few hundred characters at most.
        drawLines(p, ShelfTile::head(qstr(link->url.substr(0, 2000)), 400), font,
                  QRectF(frame.left(), top + 32, frame.width(), textH), 4, Qt::AlignHCenter);
        return;
    }
    // The large thumbnail is asked for first, and the tile's size fills in when there is none.
    ImagePtr thumb = m_shelf.thumbnail(m_item, ShelfModel::peekThumbnail);
    if (!thumb) thumb = m_shelf.thumbnail(m_item, ShelfModel::tileThumbnail);
    if (const QImage img = Paint::image(thumb); !img.isNull()) {
        // Fits the image into the frame without distorting it, enlarging small ones too. In the
        // 190 by 128 frame, a 400 by 400 image becomes 128 by 128 and a 19 by 10 image becomes 190
        // by 100.
        const QSizeF size = QSizeF(img.size()).scaled(frame.size(), Qt::KeepAspectRatio);
        const QRectF box(frame.center().x() - size.width() / 2, frame.center().y() - size.height() / 2,
                         size.width(), size.height());
        p.save();
        p.setClipPath(Paint::rounded(box, 6));
        p.drawImage(box, img);
        p.restore();
        return;
    }
    // Until its own size arrives the tile's icon stands in.
    QImage icon = Paint::image(m_shelf.icon(m_item, ShelfModel::peekIcon).image);
    if (icon.isNull()) icon = Paint::image(m_shelf.icon(m_item, ShelfModel::tileIcon).image);
    if (!icon.isNull()) {
        const double side = ShelfModel::peekIcon;
        const QRectF box(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side);
        // Either icon is scaled to the same square, so replacing the smaller one with the larger
        // does not change the size on the card.
        const QSizeF size = QSizeF(icon.size()).scaled(box.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2,
                           size.width(), size.height()),
                    icon);
    }
}

void ShelfPeek::paintText(QPainter& p, const QRectF& column) {
    const QFont titleFont = Fonts::text(11.5, QFont::DemiBold);
    const QFont detailFont = Fonts::text(10);
    const QFont hintFont = Fonts::text(9.5);
    const QString& title = m_title;
    const QString hint =
        m_item.text() ? QStringLiteral("Double-click to copy") : QStringLiteral("Double-click to open");
    // Measured first, so the stack can be centred as a whole.
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    // drawLines() measures by drawing, so the first pass paints onto a throwaway one-pixel image.
    // Widths, fonts and line limits must match the second pass, or the heights would not fit what
    // is drawn.
    QPainter measure(&scratch);
    const double titleH = drawLines(measure, title, titleFont, QRectF(0, 0, column.width(), 1e6), 3);
    const double detailH =
        m_detail ? drawLines(measure, *m_detail, detailFont, QRectF(0, 0, column.width(), 1e6), 3) : 0;
    measure.end();
    const double hintH = QFontMetricsF(hintFont).lineSpacing();
    // With a title of 28, details of 36 and a hint of 11, the stack is 28 + 4 + 36 + 4 + 11 = 83
    // high. Without details, their height and one gap drop out, leaving 43.
    const double total = titleH + (m_detail ? 4 + detailH : 0) + 4 + hintH;
    double y = column.center().y() - total / 2;
    p.setPen(Qt::white);
    y += drawLines(p, title, titleFont, QRectF(column.left(), y, column.width(), titleH), 3) + 4;
    if (m_detail) {
        p.setPen(Paint::qcolor(Palette::dim()));
        // Each detail is its own line; a long type name may wrap, three lines at most in all.
        y += drawLines(p, *m_detail, detailFont, QRectF(column.left(), y, column.width(), detailH), 3) + 4;
    }
    p.setPen(Paint::qcolor(Palette::faint()));
    drawLines(p, hint, hintFont, QRectF(column.left(), y, column.width(), hintH), 1);
}

} // namespace vanto
