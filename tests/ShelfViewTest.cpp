/*
 * Drives the live page as a user would, with clicks, hovering, drags and menus, and reads the
 * outcome from the model, the fakes and the widgets. Most tests call build(false) for a page that
 * is not a still image. A change to the model reaches the widgets only after settle(), which is
 * why it stands between setting something and looking at the page. Waiting is done on the virtual
 * clock with advance(), except in the last test, which measures real time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include "Core/Format.h"
#include "ShelfTestSupport.h"
#include "ShelfViewFixture.h"
#include "UI/Shelf/AirDropZone.h"
#include "UI/Shelf/DropHint.h"
#include "UI/Shelf/ShelfAction.h"
#include "UI/Shelf/ShelfPeek.h"
#include "UI/Shelf/ShelfStrip.h"
#include "UI/Shelf/ShelfTile.h"
#include <QFileInfo>
#include <QPointer>

using namespace vanto;
using namespace vanto::test;
using testing::ElementsAre;

namespace {

// Sends the event straight to the widget, at its centre, without asking what lies under that
// point. On a release no button is held any more, as Qt reports it, though the event still names
// the left one.
void mouse(QWidget* w, QEvent::Type type, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, held, mods);
    QCoreApplication::sendEvent(w, &e);
}

void click(QWidget* w, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    mouse(w, QEvent::MouseButtonPress, mods);
    mouse(w, QEvent::MouseButtonRelease, mods);
}

// Turns places in the list into ids; each place has to be within the list.
std::set<Uuid> ids(const std::vector<ShelfItem>& items, std::initializer_list<int> which) {
    std::set<Uuid> out;
    for (int i : which)
        out.insert(items[std::size_t(i)].id);
    return out;
}

// Counts how often a widget is shown or hidden.
struct VisibilityCount : QObject {
    int changes = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show || e->type() == QEvent::Hide) ++changes;
        // The events are only counted and go on to the widget.
        return false;
    }
};

} // namespace

TEST(ShelfTile, ClicksWithAndWithoutCtrlOrShift) {
    struct Case {
        std::initializer_list<int> before;
        int tile;
        Qt::KeyboardModifiers mods;
        std::initializer_list<int> after;
    };
    // A plain click leaves just that tile selected, unless it was the only one, which clears the
    // selection. Ctrl and Shift both toggle the one tile and leave the others alone: with 1 and 2
    // selected, Shift on 2 leaves 1. Shift does not select a range.
    const Case cases[] = {
        {{}, 0, Qt::NoModifier, {0}},          {{0}, 0, Qt::NoModifier, {}},
        {{0, 1}, 1, Qt::NoModifier, {1}},      {{2}, 0, Qt::NoModifier, {0}},
        {{0}, 1, Qt::ControlModifier, {0, 1}}, {{0, 1}, 0, Qt::ControlModifier, {1}},
        {{}, 2, Qt::ShiftModifier, {2}},       {{1, 2}, 2, Qt::ShiftModifier, {1}},
    };
    for (const auto& c : cases) {
        ShelfViewFixture f;
        f.shelf.items = std::vector<ShelfItem>{f.text("a"), f.text("b"), f.text("c")};
        ShelfView& view = f.build(false);
        // Set after build(), so the tiles have to follow a change and don't just start out right.
        f.shelf.selection = ids(f.shelf.items(), c.before);
        f.settle();
        click(view.tiles()[std::size_t(c.tile)], c.mods);
        EXPECT_EQ(f.shelf.selection(), ids(f.shelf.items(), c.after)) << "tile " << c.tile;
        // The model changes during the click; the tiles show it only after this.
        f.settle();
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(view.tiles()[i]->selected(), f.shelf.selection().count(f.shelf.items()[i].id) > 0);
    }
}

TEST(ShelfTile, ADoubleClickSelectsOnceAndCopiesATextOrOpensTheRest) {
    ShelfViewFixture f;
    const ShelfItem text = f.text("copied"), link = f.link("https://example.org/a");
    f.shelf.items = std::vector<ShelfItem>{text, link};
    ShelfView& view = f.build(false);
    ShelfTile* tile = view.tiles()[0];
    // The order in which Qt reports a double click: press, release, double click, release. If the
    // second press counted as a click of its own, it would clear the selection the first one made.
    click(tile);
    mouse(tile, QEvent::MouseButtonDblClick);
    mouse(tile, QEvent::MouseButtonRelease);
    EXPECT_EQ(f.shelf.selection(), std::set<Uuid>{text.id});
    EXPECT_THAT(f.board.writes,
                ElementsAre(ElementsAre(PasteboardObject{PasteboardObject::Kind::text, "copied"})));
    // No click comes before this one: the double click alone opens the link.
    mouse(view.tiles()[1], QEvent::MouseButtonDblClick);
    EXPECT_THAT(f.opener.opened, ElementsAre("https://example.org/a"));
}

TEST(ShelfTile, EachKindHasItsMenu) {
    ShelfViewFixture f;
    using V = std::vector<QString>;
    // The empty title is the separator. A text has nothing to open, and only files have a place to
    // show.
    EXPECT_EQ(ShelfTile::menuTitles(f.text("t")), (V{"Copy", "AirDrop", "", "Take off the Shelf"}));
    EXPECT_EQ(ShelfTile::menuTitles(f.link("https://x.org")),
              (V{"Open", "Copy", "AirDrop", "", "Take off the Shelf"}));
    EXPECT_EQ(ShelfTile::menuTitles(f.folder("F")),
              (V{"Open", "Show in Files", "Copy", "AirDrop", "", "Take off the Shelf"}));
}

TEST(ShelfTile, AMenuOutlivesThePageAndActsOnTheShelf) {
    ShelfViewFixture f;
    const ShelfItem doc = f.file("a.txt", "x"), other = f.text("b");
    f.shelf.items = std::vector<ShelfItem>{doc, other};
    f.build(false);
    // A QPointer turns null when its menu is deleted, so the check after the panel is gone can
    // tell.
    QPointer<QMenu> menu = ShelfTile::contextMenu(doc, f.shelf);
    // With a parent in the page, the menu would be deleted along with it.
    EXPECT_EQ(menu->parent(), nullptr);
    f.panel.reset(); // the panel closes while the menu is open
    ASSERT_TRUE(menu);
    const auto actions = menu->actions();
    // Gives null for a title that is not in the menu, so the titles used below have to match it
    // exactly.
    auto find = [&](const QString& title) {
        for (QAction* a : actions)
            if (a->text() == title) return a;
        return static_cast<QAction*>(nullptr);
    };
    EXPECT_FALSE(find("AirDrop")->isEnabled()) << "nothing to send with here";
    // With the page gone, this can only work because the action holds on to the shelf and not to a
    // widget.
    find("Show in Files")->trigger();
    EXPECT_EQ(f.files.shown.size(), 1u);
    find("Take off the Shelf")->trigger();
    EXPECT_THAT(contents(f.shelf.items()), ElementsAre("b"));
    // Without a parent nothing else here deletes the menu.
    delete menu.data();
}

TEST(ShelfPeek, DetailTellsTypeSizeAndPixelsOfFilesFound) {
    ShelfViewFixture f;
    const ShelfItem png = f.image("photo.png", 800, 600);
    const QString size =
        QString::fromStdString(Format::bytes(QFileInfo(QString::fromStdString(png.file()->path)).size()));
    EXPECT_EQ(ShelfPeek::detail(png, f.shelf), "PNG image\n" + size + "\n800 \u00d7 600");
    // A folder gets its type alone, with neither size nor pixels.
    EXPECT_EQ(ShelfPeek::detail(f.folder("Folder"), f.shelf), std::optional<QString>("folder"));
    EXPECT_EQ(ShelfPeek::detail(f.file("notes.txt", "12345"), f.shelf),
              std::optional<QString>("plain text document\n5 bytes"));
    // The name ends in .png, but without a file there is nothing to tell, not even the type.
    EXPECT_EQ(ShelfPeek::detail(f.fileItem(f.path("gone.png")), f.shelf), std::nullopt);
    EXPECT_EQ(ShelfPeek::detail(f.text("t"), f.shelf), std::nullopt);
    EXPECT_EQ(ShelfPeek::detail(f.link("https://x.org"), f.shelf), std::nullopt);
    // A correct PNG signature with no image behind it: the format is recognised, yet no size can
    // be read.
    writeFile(f.path("broken.png"), "\x89PNG\r\n\x1a\nnot an image at all");
    EXPECT_EQ(ShelfPeek::pixelSize(QString::fromStdString(f.path("broken.png"))), std::nullopt);
}

TEST(ShelfTile, TooltipsShowOutsideTextAsItIs) {
    ShelfViewFixture f;
    const QString home = "/home/bob";
    EXPECT_EQ(ShelfTile::helpText(f.fileItem("/home/bob/Docs/a.pdf"), home),
              "~/Docs/a.pdf\nDouble-click to open. Drag it out to use it.");
    // Shares its first nine characters with the home folder but is not inside it, so the path is
    // not shortened to a tilde.
    EXPECT_EQ(ShelfTile::helpText(f.fileItem("/home/bobby/a.pdf"), home),
              "/home/bobby/a.pdf\nDouble-click to open. Drag it out to use it.");
    EXPECT_EQ(ShelfTile::helpText(f.link("https://example.org/x?a=1"), home), "https://example.org/x?a=1");

    // A megabyte of text: 300 characters, the last one whole though it takes four bytes.
    std::string big(299, 'a');
    // Character number 300, made of four bytes in UTF-8 and two units in a QString. A cut after
    // 300 bytes or 300 units would split it.
    big += "\xF0\x9F\x98\x80"; // one character outside the basic plane
    big += std::string(1 << 20, 'b');
    const QString tip = ShelfTile::helpText(f.text(big), home);
    EXPECT_EQ(tip.size(), 301); // 299 + a surrogate pair
    EXPECT_TRUE(tip.endsWith(QString::fromUtf8("\xF0\x9F\x98\x80")));

    f.shelf.items = std::vector<ShelfItem>{f.text("<b>bold?</b> & <a href='x'>link</a>")};
    ShelfView& view = f.build(false);
    const QString shown = view.tiles()[0]->toolTip();
    // Qt shows a tooltip that looks like markup as rich text, so the signs have to be escaped for
    // the user to see them. An apostrophe may be escaped or left alone; both show the same.
    EXPECT_TRUE(shown.contains("&lt;b&gt;bold?&lt;/b&gt; &amp; &lt;a href=&#x27;x&#x27;&gt;") ||
                shown.contains("&lt;b&gt;bold?&lt;/b&gt; &amp; &lt;a href='x'&gt;"))
        << shown.toStdString();
}

TEST(ShelfView, ThePeekShowsAfterARestSwitchesQuicklyAndHidesShortlyAfter) {
    ShelfViewFixture f;
    f.shelf.items = std::vector<ShelfItem>{f.text("a"), f.text("b"), f.text("c")};
    ShelfView& view = f.build(false);
    const auto items = f.shelf.items();
    // No card and a hidden card both count as nothing shown.
    auto shown = [&]() -> std::optional<std::string> {
        if (!view.peekCard() || !view.peekCard()->isVisible()) return std::nullopt;
        return view.peekCard()->item().text()->text;
    };
    using S = Seconds;
    // In a panel 700 wide, 100 lies in the left half and 500 in the right, which is what
    // peekOnLeft() tells apart below.
    view.hover(items[0], true, 100);
    f.env.queue.advance(S(0.44));
    EXPECT_EQ(shown(), std::nullopt);
    // 0.44 and 0.01 make 0.45 seconds, the rest a first card needs. The virtual clock waits for
    // nothing real, so the limits can be this tight.
    f.env.queue.advance(S(0.01));
    EXPECT_EQ(shown(), "a");
    EXPECT_TRUE(view.peekOnLeft()) << "a tile on the left half puts the card on the right";
    // On to the next tile: it leaves one, enters the other, and the card follows quickly.
    view.hover(items[0], false, 100);
    // Leaving the first tile must not take down the card of the second; the full second that
    // passes further down shows that it doesn't.
    view.hover(items[1], true, 500);
    f.env.queue.advance(S(0.049));
    EXPECT_EQ(shown(), "a");
    // 0.049 seconds were too short and 0.051 are enough, against 0.45 for a first card.
    f.env.queue.advance(S(0.002));
    EXPECT_EQ(shown(), "b");
    EXPECT_FALSE(view.peekOnLeft());
    // Leaving a tile whose card is not shown changes nothing.
    view.hover(items[2], false, 600);
    f.env.queue.advance(S(1));
    EXPECT_EQ(shown(), "b");
    view.hover(items[1], false, 500);
    f.env.queue.advance(S(0.079));
    EXPECT_EQ(shown(), "b");
    // The card outlasts the pointer by about 0.08 seconds: still there at 0.079, gone at 0.081.
    f.env.queue.advance(S(0.002));
    EXPECT_EQ(shown(), std::nullopt);
    // A card whose item is taken off goes at once.
    view.hover(items[2], true, 600);
    f.env.queue.advance(S(0.45));
    EXPECT_EQ(shown(), "c");
    // The pointer has not left and the clock is not moved on, so the card goes because of the
    // removal alone.
    f.shelf.remove({items[2].id});
    f.settle();
    EXPECT_EQ(shown(), std::nullopt);
}

TEST(ShelfView, ADragMovingOntoTheAirDropTargetKeepsThePageAsItIs) {
    ShelfViewFixture f;
    f.shelf.items = std::vector<ShelfItem>{f.text("a")};
    ShelfView& view = f.build(false);
    f.notch->dropTargeted = true;
    f.settle();
    ASSERT_TRUE(view.airDropZone()->isVisible());
    ASSERT_FALSE(view.actionColumn()->isVisible());
    // Installed once the page has settled under the drag, so they count only what the handover
    // causes.
    VisibilityCount zone, column;
    view.airDropZone()->installEventFilter(&zone);
    view.actionColumn()->installEventFilter(&column);
    // The panel loses the drag to its child target, which takes it at once.
    f.notch->dropTargeted = false;
    // The event keeps just a pointer to the data, which has to outlive it.
    QMimeData data;
    data.setText("dragged");
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.airDropZone(), &enter);
    EXPECT_TRUE(enter.isAccepted()) << "taken, so it does not fall through onto the shelf";
    // The zone has set this again on its own. No settle() came between the loss and this, so the
    // page never acts on the short moment without a drag.
    EXPECT_TRUE(f.notch->dropTargeted());
    f.settle();
    EXPECT_EQ(zone.changes, 0);
    EXPECT_EQ(column.changes, 0);
    // The fixture has airDrop unavailable, so the zone takes the drag but does not light up.
    EXPECT_FALSE(view.airDropZone()->targeted()) << "nothing can be sent from here";
    // The drag leaves the panel: the column comes back.
    f.notch->dropTargeted = false;
    f.settle();
    EXPECT_TRUE(view.actionColumn()->isVisible());
    EXPECT_FALSE(view.airDropZone()->isVisible());
}

TEST(ShelfView, TheActionsActOnTheSelectionOrOnEverything) {
    ShelfViewFixture f;
    const ShelfItem a = f.text("a"), b = f.link("https://b.org"), c = f.text("c");
    f.shelf.items = std::vector<ShelfItem>{a, b, c};
    // Set before build(); AirDrop itself stays unavailable.
    f.share.isAvailable = true;
    ShelfView& view = f.build(false);
    // Used by place: 1 is AirDrop, 2 shares and 3 clears or removes.
    auto actions = view.actions();
    // With nothing selected the actions count all the items.
    EXPECT_EQ(actions[1]->toolTip(), "AirDrop 3 items");
    EXPECT_EQ(actions[3]->title(), "Clear");
    EXPECT_EQ(actions[3]->toolTip(), "Clear the shelf (your files stay where they are)");
    // The link is enough to share, even with two texts beside it.
    EXPECT_TRUE(actions[2]->isEnabled());
    f.shelf.selection = std::set<Uuid>{c.id};
    f.settle();
    EXPECT_EQ(actions[1]->toolTip(), "AirDrop it");
    EXPECT_EQ(actions[3]->title(), "Remove");
    EXPECT_EQ(actions[3]->symbol(), "minus.circle");
    EXPECT_FALSE(actions[2]->isEnabled()) << "a text alone gives nothing to share";
    // Only the selected item goes; the same button without a selection clears the shelf.
    actions[3]->click();
    EXPECT_THAT(contents(f.shelf.items()), ElementsAre("a", "https://b.org"));
    f.settle();
    // A click beside the tiles empties the selection; Clear then empties the shelf.
    f.shelf.selection = std::set<Uuid>{a.id};
    f.settle();
    // Sent to the strip itself, so it counts as a click beside the tiles even if one lies at its
    // centre.
    click(view.strip());
    EXPECT_TRUE(f.shelf.selection().empty());
    f.settle();
    // Everything is offered, as nothing is selected, but only the link is sent; the text is left
    // out.
    actions[2]->click();
    EXPECT_THAT(f.share.sent,
                ElementsAre(ElementsAre(PasteboardObject{PasteboardObject::Kind::url, "https://b.org"})));
    actions[3]->click();
    EXPECT_TRUE(f.shelf.items().empty());
    f.settle();
    EXPECT_TRUE(view.dropHint()->isVisible());
}

TEST(ShelfView, AnEmptyShelfShowsTheHintThatLightsUpUnderADrag) {
    ShelfViewFixture f;
    ShelfView& view = f.build(false);
    EXPECT_EQ(view.dropHint()->headline(), "Drop files, links or text here");
    EXPECT_TRUE(view.dropHint()->pasteButton()->isVisible());
    EXPECT_FALSE(view.strip()->isVisible());
    f.notch->dropTargeted = true;
    f.settle();
    EXPECT_EQ(view.dropHint()->headline(), "Let go to keep it here");
    EXPECT_FALSE(view.dropHint()->pasteButton()->isVisible());
    f.env.pastes = 0;
    f.notch->dropTargeted = false;
    f.settle();
    // Set after the drag has ended, as the paste button is hidden during one.
    f.board.text = "pasted";
    view.dropHint()->pasteButton()->click();
    EXPECT_THAT(contents(f.shelf.items()), ElementsAre("pasted"));
}

TEST(ShelfView, AMegabyteOfTextIsDrawnWithoutDelay) {
    ShelfViewFixture f;
    std::string big = "<i>start</i> ";
    while (big.size() < (1 << 20))
        big += "words without a line break ";
    f.shelf.items = std::vector<ShelfItem>{f.text(big)};
    // Has to come before build(), so that the card with the long text is part of what is timed.
    ShelfView::snapshotPeek = f.shelf.items()[0];
    f.build();
    // Started after build(), so the limit of 250 ms covers the drawing alone, in real time and not
    // on the virtual clock.
    QElapsedTimer t;
    t.start();
    renderAt2x(*f.panel);
    EXPECT_LT(t.elapsed(), 250);
    // The name given to screen readers is cut to 200 characters, so it doesn't carry the whole
    // megabyte.
    EXPECT_EQ(f.view->tiles()[0]->accessibleName().size(), 200);
}
