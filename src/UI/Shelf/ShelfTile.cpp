/*
 * Draws one shelved item and turns pointer input on it into calls on the shelf model. setItem
 * caches the shortened title that painting uses, while thumbnails and icons are asked of the model
 * again at each paint. Press, move and release share m_pressed: a left press arms it, a long
 * enough move turns it into a drag, and a release that finds it still set counts as a click. A
 * click only writes the shelf's selection; the tile's look changes when its owner calls
 * setSelected. The static helpers work out titles, tooltips, selections and menus without needing
 * a tile.
 */
#include "UI/Shelf/ShelfTile.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include "Model/Services/ShelfModel.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Snapshot.h"
#include "UI/Shelf/ShelfMenu.h"

namespace vanto {

namespace {
// Down the tile these add up to 8 + 56 + 4 + 28 = 96 of its 100 pixels; across it, 76 with a
// margin of 4 on either side makes the 84 of tileWidth. A change to one has to keep both sums
// within the tile.
constexpr double kPreviewTop = 8, kPreviewHeight = 56, kTitleWidth = 76, kTitleHeight = 28, kSpacing = 4;
constexpr int kRemoveSize = 14;

QString qstr(const std::string& s) {
    return QString::fromStdString(s);
}

// Outside text can be a megabyte; only its start is ever shown, so only the start is converted.
QString startOf(const std::string& s, std::size_t bytes) {
    if (s.size() <= bytes) return qstr(s);
    // The cut must not split a UTF-8 sequence, so it moves back while the first byte left out is a
    // continuation byte (10xxxxxx). Cutting "abcé" (61 62 63 C3 A9) at 4 finds A9, steps back to
    // C3 and keeps the 3 bytes of "abc".
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80)
        --end;
    return QString::fromUtf8(s.data(), qsizetype(end));
}
} // namespace

ShelfRemoveButton::ShelfRemoveButton(QWidget* parent) : QAbstractButton(parent) {
    setFixedSize(kRemoveSize, kRemoveSize);
    setToolTip(QStringLiteral("Take off the shelf"));
    setAccessibleName(QStringLiteral("Take off the shelf"));
    setCursor(Qt::ArrowCursor);
}

void ShelfRemoveButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Paint::white(isDown() ? 0.7 : 0.85));
    p.drawEllipse(QRectF(rect()));
    Paint::drawSymbol(p, "xmark", 10, rect(), Qt::black);
}

// The shelf is held by reference and space as a bare pointer, so both have to outlive the tile.
ShelfTile::ShelfTile(ShelfItem item, ShelfModel& shelf, bool selected,
                     std::function<void(bool, double)> onHover, QWidget* space, QWidget* parent)
    : QWidget(parent), m_item(std::move(item)), m_shelf(shelf), m_selected(selected),
      m_onHover(std::move(onHover)), m_space(space) {
    setFixedSize(tileWidth, tileHeight);
    setAttribute(Qt::WA_Hover);
    m_remove = new ShelfRemoveButton(this);
    m_remove->move(tileWidth - kRemoveSize - 2, 0);
    m_remove->hide();
    m_hover.changed = [this](bool on) { hoverChanged(on); };
    connect(m_remove, &QAbstractButton::clicked, this, [this] {
        const Uuid id = m_item.id;
        m_shelf.remove({id});
    });
    setItem(m_item);
}

// Everything derived from the item is renewed here, so a new item must come in this way:
// paintTitle reads only m_title and would otherwise go on showing the old name.
void ShelfTile::setItem(ShelfItem item) {
    m_item = std::move(item);
    setToolTip(Snapshot::isSet(this) ? QString() : Paint::plainToolTip(helpText(m_item, QDir::homePath())));
    m_title = displayTitle(m_item);
    setAccessibleName(m_title);
    update();
}

void ShelfTile::setSelected(bool on) {
    if (on == m_selected) return;
    m_selected = on;
    update();
}

// Counts grapheme clusters, not QChars, so a letter with combining marks is kept or dropped whole.
// toNextBoundary gives -1 past the end, which means the text is shorter than asked for and is
// returned uncut; asking 2 of "abc" ends at boundary 2 and gives "ab".
QString ShelfTile::head(const QString& text, int characters) {
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int n = 0; n < characters; ++n) {
        const qsizetype next = graphemes.toNextBoundary();
        if (next < 0) return text;
        end = next;
    }
    return text.left(end);
}

QString ShelfTile::displayTitle(const ShelfItem& item) {
    if (const auto* text = item.text()) {
        // The title is the first line that is not blank: look for it in a bounded start only.
        ShelfItem::Text start{startOf(text->text, 64 * 1024).toStdString()};
        // A stand-alone item with the same id but the shortened text lets title() pick the line by
        // its usual rule at a bounded cost.
        return head(qstr(ShelfItem(item.id, start, item.added).title()), 200);
    }
    return head(qstr(item.title()), 200);
}

QString ShelfTile::helpText(const ShelfItem& item, const QString& home) {
    if (const auto* file = item.file()) {
        QString path = qstr(file->path);
        // With home "/home/u", "/home/u/a.txt" becomes "~/a.txt", while "/home/user/a.txt" stays
        // as it is because the slash is part of the comparison. An empty home is left out since
        // the slash alone would match each absolute path, and "/" since the root itself would turn
        // into "~".
        if (!home.isEmpty() && home != QLatin1String("/")) {
            if (path == home)
                path = QStringLiteral("~");
            else if (path.startsWith(home + QLatin1Char('/')))
                path = QLatin1Char('~') + path.mid(home.size());
        }
        return path + QStringLiteral("\nDouble-click to open. Drag it out to use it.");
    }
    if (const auto* link = item.link()) return qstr(link->url);
    // 300 characters take at most 300 × 4 bytes, times a few for marks that combine with them.
    return head(startOf(item.text()->text, 300 * 16), 300);
}

// From {A, B}, a plain click on A gives {A} and a second one the empty set. From {A, B}, an
// extending click on B gives {A} and another puts B back, as erase returns 0 for an id that is not
// in the set.
std::set<Uuid> ShelfTile::clicked(const std::set<Uuid>& selection, const Uuid& id, bool extend) {
    std::set<Uuid> next = selection;
    if (extend) {
        if (!next.erase(id)) next.insert(id);
        return next;
    }
    if (selection.size() == 1 && selection.count(id)) return {};
    return {id};
}

// The order carries meaning: contextMenu gives the first entry the double click's action whatever
// its title. So a text's "Copy" goes through open(), while the later "Copy" of a file or link goes
// through copy().
std::vector<QString> ShelfTile::menuTitles(const ShelfItem& item) {
    if (item.text())
        return {QStringLiteral("Copy"), QStringLiteral("AirDrop"), QString(),
                QStringLiteral("Take off the Shelf")};
    std::vector<QString> out{QStringLiteral("Open")};
    if (item.file()) out.push_back(QStringLiteral("Show in Files"));
    out.insert(out.end(), {QStringLiteral("Copy"), QStringLiteral("AirDrop"), QString(),
                           QStringLiteral("Take off the Shelf")});
    return out;
}

// The actions hold a copy of the item and a plain pointer to the model, so the menu can do without
// the tile, but the shelf has to outlive it. Titles are compared as text and the last branch takes
// whatever is left over, so a new entry in menuTitles needs a branch of its own or it will remove
// the item.
QMenu* ShelfTile::contextMenu(const ShelfItem& item, ShelfModel& shelf) {
    QMenu* menu = ShelfMenu::make();
    ShelfModel* model = &shelf;
    bool first = true;
    for (const QString& title : menuTitles(item)) {
        if (title.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(title);
        std::function<void()> run;
        if (first)
            run = [model, item] { model->open(item); }; // the double click's action
        else if (title == QLatin1String("Show in Files"))
            run = [model, item] { model->reveal({item}); };
        else if (title == QLatin1String("Copy"))
            run = [model, item] { model->copy({item}); };
        else if (title == QLatin1String("AirDrop")) {
            run = [model, item] { model->airDrop({item}); };
            action->setEnabled(shelf.canAirDrop());
        } else
            run = [model, id = item.id] { model->remove({id}); };
        first = false;
        QObject::connect(action, &QAction::triggered, menu, [run] { run(); });
    }
    return menu;
}

// mapTo needs space to be an ancestor of this tile. With the tile's left edge at 94 in it, the
// result is 94 + 84 / 2 = 136. Without a space the parent serves, and with no parent either it is
// the middle of the tile itself.
double ShelfTile::midX() const {
    const QWidget* space = m_space ? m_space : parentWidget();
    return space ? mapTo(space, QPoint(width() / 2, 0)).x() : width() / 2.0;
}

void ShelfTile::hoverChanged(bool on) {
    m_remove->setVisible(on);
    if (m_onHover) m_onHover(on, midX());
}

// Taking the press makes this widget receive the moves and the release that follow, and keeps the
// press from going up to the strip behind the tile.
void ShelfTile::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    m_pressAt = e->position().toPoint();
    m_pressed = true;
    e->accept();
}

void ShelfTile::mouseMoveEvent(QMouseEvent* e) {
    if (!m_pressed || !(e->buttons() & Qt::LeftButton) || Snapshot::isSet(this)) return;
    // The Manhattan length adds both axes: a move by 6 and 5 counts as 11. Below the drag distance
    // the press stays armed, so a slightly shaky click still selects.
    if ((e->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance()) return;
    // Disarmed before the drag starts, so a release that arrives afterwards does not count as a
    // click.
    m_pressed = false;
    // The drag runs the event loop: the panel may close and this tile go before it returns.
    QPointer<ShelfTile> self(this);
    const ShelfItem item = m_item;
    m_shelf.dragOut(item);
    // Enter and leave events can go missing while a drag holds the pointer, so the hover state is
    // set from where the pointer is now.
    if (self) self->m_hover.set(self->underMouse());
}

void ShelfTile::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
    const bool click = m_pressed && !m_doubleClicked;
    m_pressed = false;
    m_doubleClicked = false;
    if (!click) return;
    const bool extend = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    m_shelf.selection = clicked(m_shelf.selection(), m_item.id, extend);
}

// Qt sends press, release, double click, release: the first release has already changed the
// selection as a click, and the second finds m_pressed false and changes nothing more.
void ShelfTile::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(e);
    m_doubleClicked = true;
    m_pressed = false;
    const ShelfItem item = m_item;
    m_shelf.open(item);
}

void ShelfTile::contextMenuEvent(QContextMenuEvent* e) {
    if (Snapshot::isSet(this)) return;
    contextMenu(m_item, m_shelf)->popup(e->globalPos());
    // Accepted, so the event does not go on to the strip and open its own menu as well.
    e->accept();
}

void ShelfTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const QRectF r = rect();
    if (m_selected)
        p.fillPath(Paint::rounded(r, 12), Paint::white(0.18));
    else if (m_hover.on())
        p.fillPath(Paint::rounded(r, 12), Paint::white(0.07));
    paintPreview(p, QRectF(4, kPreviewTop, kTitleWidth, kPreviewHeight));
    paintTitle(p, QRectF(4, kPreviewTop + kPreviewHeight + kSpacing, kTitleWidth, kTitleHeight));
}

// Tries its sources in order: a page of the text itself, the thumbnail, the icon's image, the
// icon's symbol and last the blank sheet. A null image falls through to the next. ShelfView
// repaints the tiles when thumbnails or icons change, so a picture that arrives late takes over
// then.
void ShelfTile::paintPreview(QPainter& p, const QRectF& frame) {
    if (const auto* text = m_item.text()) {
        const QRectF page(frame.center().x() - 23, frame.center().y() - 26, 46, 52);
        p.fillPath(Paint::rounded(page, 5), Paint::white(0.92));
        p.setPen(Paint::black(0.75));
        p.setFont(Fonts::text(7.5));
        p.save();
        p.setClipRect(page.adjusted(5, 5, -5, -5));
        // Six lines fit at most; a few hundred characters are plenty to fill them.
        p.drawText(page.adjusted(5, 5, -5, -5), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   head(startOf(text->text, 1600), 400));
        p.restore();
        return;
    }
    const ImagePtr thumb = m_shelf.thumbnail(m_item, ShelfModel::tileThumbnail);
    if (const QImage img = Paint::image(thumb); !img.isNull()) {
        // Fitted into 60 × 54 with its proportions kept: 1200 × 600 becomes 60 × 30. Smaller
        // images are enlarged in the same way.
        const QSizeF size = QSizeF(img.size()).scaled(QSizeF(60, 54), Qt::KeepAspectRatio);
        const QRectF box(frame.center().x() - size.width() / 2, frame.center().y() - size.height() / 2,
                         size.width(), size.height());
        // Drawn before the picture, one pixel lower and half a pixel larger on each side, so that
        // only a thin dark rim shows as a shadow.
        p.fillPath(Paint::rounded(box.translated(0, 1).adjusted(-0.5, -0.5, 0.5, 0.5), 4.5),
                   Paint::black(0.4));
        p.save();
        p.setClipPath(Paint::rounded(box, 4));
        p.drawImage(box, img);
        p.restore();
        return;
    }
    const ShelfModel::Icon icon = m_shelf.icon(m_item, ShelfModel::tileIcon);
    const double side = ShelfModel::tileIcon;
    const QRectF box(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side);
    if (const QImage img = Paint::image(icon.image); !img.isNull()) {
        const QSizeF size = QSizeF(img.size()).scaled(box.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2,
                           size.width(), size.height()),
                    img);
    } else if (!icon.symbol.empty()) {
        Paint::drawSymbol(p, icon.symbol, 40, box, Paint::white(0.85));
    } else {
        paintPlaceholder(p, box);
    }
}

void ShelfTile::paintPlaceholder(QPainter& p, const QRectF& box) {
    // A blank sheet while the file's icon is still being found: it neither flashes nor says a type.
    const QRectF sheet(box.center().x() - 17, box.center().y() - 21, 34, 42);
    p.fillPath(Paint::rounded(sheet, 4), Paint::white(0.14));
}

// Shows the title in at most two lines. QTextLayout serves only to find where the first line
// breaks; each line is then drawn by hand, centred by its own measured width.
void ShelfTile::paintTitle(QPainter& p, const QRectF& frame) {
    const QFont font = Fonts::text(10.5, QFont::Medium);
    const QFontMetricsF fm(font);
    const QString& title = m_title;
    QTextLayout layout(title, font);
    QTextOption option(Qt::AlignHCenter);
    // Breaking anywhere is needed for file names without spaces, which would otherwise run past
    // the frame's width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(frame.width());
        if (lines.size() == 1) {
            // The second line holds the rest, cut in its middle, so a name's end stays readable.
            lines << fm.elidedText(title.mid(line.textStart()), Qt::ElideMiddle, frame.width());
            break;
        }
        // Trimmed, since a space at the break would count in the width and push the line off
        // centre.
        lines << title.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    p.setFont(font);
    p.setPen(Qt::white);
    // drawText with a point takes the baseline, so the first one lies one ascent below the frame's
    // top.
    double y = frame.top() + fm.ascent();
    for (const QString& line : lines) {
        p.drawText(QPointF(frame.center().x() - fm.horizontalAdvance(line) / 2, y), line);
        y += fm.lineSpacing();
    }
}

} // namespace vanto
